#pragma once
// SQLite storage: one file, WAL journal (readers never wait for the writer), foreign keys on,
// a busy timeout so concurrent writers queue instead of failing.
#include <string>

#include "Server/Storage/Database.h"

namespace server {

class SqliteDatabase final : public Database {
 public:
  explicit SqliteDatabase(std::string path) : m_path(std::move(path)) {}
  Dialect dialect() const override { return Dialect::Sqlite; }
  Result<std::unique_ptr<DbConnection>> Connect() override;
  std::string Describe() const override { return "sqlite:" + m_path; }

 private:
  std::string m_path;
};

}  // namespace server
