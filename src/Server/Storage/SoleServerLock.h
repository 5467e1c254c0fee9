#pragma once
// One server process per SQLite database: its group commit and its checkpoints assume they are
// the only writer, so a second server on the same file is refused at start, with the first one's
// process id and address (kept in "<database>.server", which it holds locked while it runs). Several
// servers in one process (the tests) share the lock. Nothing for PostgreSQL.
#include <memory>
#include <string>

#include "Server/Result.h"

namespace server {

class SoleServerLock {
 public:
  // `serving` says who this server is ("http://127.0.0.1:8390"), for the message of the next one.
  static Result<SoleServerLock> Take(const std::string& databaseUrl, const std::string& serving);

  SoleServerLock(SoleServerLock&&) noexcept = default;
  SoleServerLock& operator=(SoleServerLock&&) noexcept = default;
  ~SoleServerLock();

 // The open, locked file; shared by the servers of one process.
  struct Held;

 private:
  explicit SoleServerLock(std::shared_ptr<Held> held) : m_held(std::move(held)) {}
  std::shared_ptr<Held> m_held;
};

}  // namespace server
