#pragma once
// The trail of the admin commands that change data: each grant, charge, title re-import, ledger
// archive and restore adds a row (when, which operator, which command, what it did) to the
// database it changed, and `admin history` lists the latest. The operator is the account that ran
// the command (the one sudo was run from, when it was).
#include <cstdint>
#include <string>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Storage/DbConnection.h"
#include "Server/Storage/DbPool.h"

namespace server {

// One row of the trail. `operatorName` empty: the account running the admin command.
struct TrailEntry {
  std::string operatorName;
  std::string command;
  std::string details;
  std::string playerId;  // the player the change was about, if any (the console's player page lists them)
  std::string reason;    // why, as the operator gave it
};

class AdminHistory {
 public:
  static Status Record(DbConnection& db, const Clock& clock, const TrailEntry& entry);
  // Inside the transaction of the change itself, so the two are kept or lost together.
  static Status Record(DbConnection& db, const Clock& clock, const std::string& command, const std::string& details);
  static Status Record(DbPool& pool, const Clock& clock, const std::string& command, const std::string& details);
  static Result<std::string> Latest(DbPool& pool, std::int64_t limit);
  static std::string OperatorName();
};

}  // namespace server
