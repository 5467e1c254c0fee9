#pragma once
// Who is using a SQLite database file: every server holds a shared lock on "<database>.lock" for
// as long as it runs, and a restore takes it exclusively, so a restore never swaps the file under
// a running server (SQLite would go on writing to the replaced file, or replay an old journal
// into the new one). The lock goes with the process, also on a kill. Nothing for PostgreSQL.
#include <string>

#include "Server/Result.h"

namespace server {

class DatabaseUseLock {
 public:
  enum class Kind { Serving, Restoring };
  // `databaseUrl` as the server opens it; a PostgreSQL address gives a lock that holds nothing.
  static Result<DatabaseUseLock> Take(const std::string& databaseUrl, Kind kind);

  DatabaseUseLock(DatabaseUseLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  DatabaseUseLock& operator=(DatabaseUseLock&& other) noexcept;
  DatabaseUseLock(const DatabaseUseLock&) = delete;
  DatabaseUseLock& operator=(const DatabaseUseLock&) = delete;
  ~DatabaseUseLock();

 private:
  explicit DatabaseUseLock(int fd) : m_fd(fd) {}
  int m_fd = -1;
};

}  // namespace server
