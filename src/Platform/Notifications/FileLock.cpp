/*
 * Opens the lock file and blocks in flock until it has the exclusive lock, which lasts until the
 * descriptor is closed.
 */
#include "Platform/Notifications/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

FileLock::FileLock(const std::filesystem::path& path, std::string& problem)
    : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
  if (!m_fd) {
    problem = "cannot open " + path.string() + ": " + std::strerror(errno);
    return;
  }
  int locked = 0;
  do {
    locked = ::flock(m_fd.get(), LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    problem = "cannot lock " + path.string() + ": " + std::strerror(errno);
    // Giving up the descriptor is what makes held() answer false.
    m_fd.Close();
  }
}

}  // namespace platform
