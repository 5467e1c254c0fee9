#pragma once
// PostgreSQL storage, for deployments where several server processes share one database.
#include <string>

#include "Server/Storage/Database.h"

namespace server {

class PostgresDatabase final : public Database {
 public:
  explicit PostgresDatabase(std::string url, std::string password = "")
      : m_url(std::move(url)), m_password(std::move(password)) {}
  Dialect dialect() const override { return Dialect::Postgres; }
  Result<std::unique_ptr<DbConnection>> Connect() override;
  std::string Describe() const override;

 private:
  // The address libpq is given: m_url with the password as a parameter, when there is one.
  std::string ConnectionUrl() const;

  std::string m_url;
  std::string m_password;
};

}  // namespace server
