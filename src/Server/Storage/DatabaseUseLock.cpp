/*
 * Takes an advisory flock on a file beside the SQLite database and ties it to an object's
 * lifetime. Take opens the file, locks it and hands the descriptor to the returned object; a move
 * passes it on, and closing it ends the lock. A descriptor of -1 means nothing is held.
 */
#include "Server/Storage/DatabaseUseLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace server {

Result<DatabaseUseLock> DatabaseUseLock::Take(const std::string& databaseUrl, Kind kind) {
  if (databaseUrl.rfind("sqlite:", 0) != 0) return DatabaseUseLock(-1);
  const std::string path = databaseUrl.substr(7) + ".lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    return ApiError::Make(ErrorCode::InternalError, "Cannot open " + path + ": " + std::strerror(errno) + ".");
  }
  // A server waits for a restore to finish; a restore refuses at once while a server runs.
  const int operation = kind == Kind::Serving ? LOCK_SH : LOCK_EX | LOCK_NB;
  int locked = 0;
  // A signal can interrupt the wait; EINTR only means asking again.
  do {
    locked = ::flock(fd, operation);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Saved first, because close may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      return ApiError::Make(ErrorCode::InvalidArguments,
                            "A server is using " + databaseUrl.substr(7) + "; stop it before restoring.", "db");
    }
    return ApiError::Make(ErrorCode::InternalError, "Cannot lock " + path + ": " + std::strerror(error) + ".");
  }
  return DatabaseUseLock(fd);
}

DatabaseUseLock& DatabaseUseLock::operator=(DatabaseUseLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far is released before the other's is taken over.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

DatabaseUseLock::~DatabaseUseLock() {
  if (m_fd >= 0) ::close(m_fd);
}

}  // namespace server
