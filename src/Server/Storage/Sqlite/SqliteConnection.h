#pragma once
#include <map>
#include <memory>
#include <string>

#include "Server/Storage/DbConnection.h"
#include "Server/Storage/Durability.h"
#include "Server/Storage/Sqlite/SqliteCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class SqliteConnection final : public DbConnection {
 public:
  static Result<std::unique_ptr<DbConnection>> Open(const std::string& path, Durability durability,
                                                    std::shared_ptr<SqliteCheckpointer> checkpointer);
  // Takes ownership of an open handle (see Open).
  SqliteConnection(sqlite3* handle, std::shared_ptr<SqliteCheckpointer> checkpointer);
  ~SqliteConnection() override;

  Dialect dialect() const override { return Dialect::Sqlite; }
  Result<DbRows> Run(std::string_view statement, const DbParams& params) override;
  Status RunScript(const std::string& sql) override;
  Status Begin(TxMode mode) override;
  Status Commit() override;
  void Rollback() override;
  Status Savepoint() override { return Control("SAVEPOINT request"); }
  Status ReleaseSavepoint() override { return Control("RELEASE request"); }
  Status RollbackToSavepoint() override { return Control("ROLLBACK TO request"); }
  Status RenewSavepoint() override {
    if (Status released = ReleaseSavepoint(); !released) return released;
    return Savepoint();
  }
  bool Healthy() const override { return m_healthy; }

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  struct HandleDeleter {
    void operator()(sqlite3* handle) const;
  };
  using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  Result<sqlite3_stmt*> Prepared(std::string_view name);
  // Transaction control, prepared once: these run several times in every request.
  Status Control(std::string_view sql);
  ApiError Failure(int rc, std::string_view what);

  std::shared_ptr<SqliteCheckpointer> m_checkpointer;  // outlives the handle, whose commits call it
  std::unique_ptr<sqlite3, HandleDeleter> m_handle;
  // Members are destroyed in reverse order, so both statement maps must stay below m_handle:
  // SQLite wants statements finalized before their connection closes.
  std::map<std::string, StatementHandle, std::less<>> m_prepared;
  std::map<std::string, StatementHandle, std::less<>> m_control;
  bool m_healthy = true;
};

}  // namespace server
