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

class AdminHistory {
 public:
  // Inside the transaction of the change itself, so the two are kept or lost together.
  static Status Record(DbConnection& db, const Clock& clock, const std::string& command, const std::string& details);
  // The same, for a change made by someone other than this process's account (an operator
  // signed in to the console).
  static Status RecordBy(DbConnection& db, const Clock& clock, const std::string& operatorName,
                         const std::string& command, const std::string& details);
  static Status Record(DbPool& pool, const Clock& clock, const std::string& command, const std::string& details);
  static Result<std::string> Latest(DbPool& pool, std::int64_t limit);
  static std::string OperatorName();
};

}  // namespace server
