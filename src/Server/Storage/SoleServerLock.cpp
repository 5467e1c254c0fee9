#include "Server/Storage/SoleServerLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

namespace server {

struct SoleServerLock::Held {
  int fd = -1;
  ~Held() {
    if (fd >= 0) ::close(fd);  // and with it the lock
  }
};

namespace {

// The locks this process holds, by file: a second server here shares the first one's.
std::mutex& HeldMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::string, std::weak_ptr<SoleServerLock::Held>>& HeldLocks() {
  static std::map<std::string, std::weak_ptr<SoleServerLock::Held>> locks;
  return locks;
}

}  // namespace

Result<SoleServerLock> SoleServerLock::Take(const std::string& databaseUrl, const std::string& serving) {
  if (databaseUrl.rfind("sqlite:", 0) != 0) return SoleServerLock(nullptr);
  const std::string database = databaseUrl.substr(7);
  std::error_code ignored;
  const std::string path = std::filesystem::weakly_canonical(database + ".server", ignored).string();
  const std::lock_guard lock(HeldMutex());
  if (auto shared = HeldLocks()[path].lock()) return SoleServerLock(std::move(shared));

  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return ApiError::Make(ErrorCode::InternalError, "Cannot open " + path + ": " + std::strerror(errno) + ".");
  int locked = 0;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    char who[256] = {0};
    const ssize_t length = ::pread(fd, who, sizeof who - 1, 0);
    ::close(fd);
    if (error != EWOULDBLOCK) {
      return ApiError::Make(ErrorCode::InternalError, "Cannot lock " + path + ": " + std::strerror(error) + ".");
    }
    const std::string running = length > 0 ? std::string(who, static_cast<std::size_t>(length)) : "another process";
    return ApiError::Make(ErrorCode::InvalidArguments,
                          "Another server (" + running + ") is serving " + database +
                              "; SQLite serves one server process: stop it first, or use PostgreSQL for several.",
                          "db");
  }
  const std::string self = "pid " + std::to_string(::getpid()) + ", " + serving;
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, self.data(), self.size(), 0);
  auto held = std::make_shared<Held>();
  held->fd = fd;
  HeldLocks()[path] = held;
  return SoleServerLock(std::move(held));
}

SoleServerLock::~SoleServerLock() = default;

}  // namespace server
