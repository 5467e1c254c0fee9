#pragma once
// PostgreSQL storage, for deployments where several server processes share one database.
#include <string>

#include "Server/Storage/Database.h"

namespace server {

class PostgresDatabase final : public Database {
 public:
  explicit PostgresDatabase(std::string url) : m_url(std::move(url)) {}
  Dialect dialect() const override { return Dialect::Postgres; }
  Result<std::unique_ptr<DbConnection>> Connect() override;
  std::string Describe() const override;

 private:
  std::string m_url;
};

}  // namespace server
