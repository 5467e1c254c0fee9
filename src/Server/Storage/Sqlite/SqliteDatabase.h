#pragma once
// SQLite storage: one file, WAL journal (readers never wait for the writer), foreign keys on,
// a busy timeout so writers of other processes queue instead of failing, and checkpoints on a
// thread of their own (SqliteCheckpointer).
#include <memory>
#include <string>

#include "Server/Storage/Database.h"
#include "Server/Storage/Sqlite/SqliteCheckpointer.h"

namespace server {

class SqliteDatabase final : public Database {
 public:
  explicit SqliteDatabase(std::string path, Durability durability = Durability::Full)
      : m_path(std::move(path)),
        m_durability(durability),
        m_checkpointer(std::make_shared<SqliteCheckpointer>(m_path)) {}
  Dialect dialect() const override { return Dialect::Sqlite; }
  Result<std::unique_ptr<DbConnection>> Connect() override;
  std::string Describe() const override { return "sqlite:" + m_path; }
  std::string LocalFolder() const override;
  const SqliteCheckpointer& checkpointer() const { return *m_checkpointer; }

 private:
  std::string m_path;
  Durability m_durability;
  std::shared_ptr<SqliteCheckpointer> m_checkpointer;
};

}  // namespace server
