#pragma once
// One open connection to a database. Statements are run by name (see Statements); each
// implementation prepares a statement on first use and keeps it for the connection's life.
#include <string>
#include <string_view>

#include "Server/Result.h"
#include "Server/Storage/DbRows.h"
#include "Server/Storage/DbValue.h"
#include "Server/Storage/Dialect.h"

namespace server {

class DbConnection {
 public:
  virtual ~DbConnection() = default;
  virtual Dialect dialect() const = 0;
  virtual Result<DbRows> Run(std::string_view statement, const DbParams& params) = 0;
  // Schema scripts: several statements, no parameters.
  virtual Status RunScript(const std::string& sql) = 0;
  virtual Status Begin(TxMode mode) = 0;
  virtual Status Commit() = 0;
  virtual void Rollback() = 0;
  // One nested point inside the open transaction, so that one request's changes can be undone
  // while the transaction goes on (group commit runs several requests in one transaction).
  virtual Status Savepoint() { return RunScript("SAVEPOINT request"); }
  virtual Status ReleaseSavepoint() { return RunScript("RELEASE request"); }
  virtual Status RollbackToSavepoint() { return RunScript("ROLLBACK TO request"); }
  // Keeps what was done since the savepoint and sets a new one for what follows.
  virtual Status RenewSavepoint() { return RunScript("RELEASE request; SAVEPOINT request"); }
  // False once the connection is known broken; the pool then drops it.
  virtual bool Healthy() const = 0;
};

}  // namespace server
