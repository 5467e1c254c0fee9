#pragma once
// PostgreSQL storage, for deployments where several server processes share one database. After
// a few connection attempts in a row have failed, the next ones wait their turn (100 ms, doubling
// up to 5 s) and fail at once until then, so a database that is down is not hammered with an
// attempt per request.
#include <chrono>
#include <mutex>
#include <string>

#include "Server/Storage/Database.h"
#include "Server/Storage/DbTimeouts.h"

namespace server {

class PostgresDatabase final : public Database {
 public:
  explicit PostgresDatabase(std::string url, std::string password = "", DbTimeouts timeouts = {})
      : m_url(std::move(url)), m_password(std::move(password)), m_timeouts(timeouts) {}
  Dialect dialect() const override { return Dialect::Postgres; }
  Result<std::unique_ptr<DbConnection>> Connect() override;
  std::string Describe() const override;

 private:
  // The address libpq is given: m_url with the password as a parameter, when there is one, and
  // the connect timeout unless the address names its own.
  std::string ConnectionUrl() const;

  std::string m_url;
  std::string m_password;
  DbTimeouts m_timeouts;
  std::mutex m_mutex;
  int m_failuresInARow = 0;
  std::chrono::steady_clock::time_point m_nextAttempt;
  std::string m_lastFailure;  // why the last attempt failed, said again while backing off
};

}  // namespace server
