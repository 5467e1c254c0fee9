#pragma once
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "Server/Storage/DbConnection.h"
#include "Server/Storage/DbTimeouts.h"

struct pg_conn;
struct pg_result;

namespace server {

class PostgresConnection final : public DbConnection {
 public:
  // `url` carries its connect_timeout (see PostgresDatabase).
  static Result<std::unique_ptr<DbConnection>> Open(const std::string& url, const DbTimeouts& timeouts);
  // Takes ownership of an open connection (see Open).
  PostgresConnection(pg_conn* handle, const DbTimeouts& timeouts);

  Dialect dialect() const override { return Dialect::Postgres; }
  Result<DbRows> Run(std::string_view statement, const DbParams& params) override;
  Status RunScript(const std::string& sql) override;
  Status Begin(TxMode mode) override;
  Status Commit() override;
  void Rollback() override;
  bool Healthy() const override;

 private:
  struct HandleDeleter {
    void operator()(pg_conn* handle) const;
  };
  struct ResultDeleter {
    void operator()(pg_result* result) const;
  };
  using ResultHandle = std::unique_ptr<pg_result, ResultDeleter>;

  ApiError Failure(const pg_result* result, std::string_view what);
  Status Prepare(std::string_view name);
  // The outcome of the query just sent (`sent` is what the PQsend call returned): its first
  // failure or its last result; null when the connection failed or the database did not answer
  // in time, which leaves the connection broken.
  ResultHandle Await(int sent);

  std::unique_ptr<pg_conn, HandleDeleter> m_handle;
  DbTimeouts m_timeouts;
  bool m_timedOut = false;
  // Prepared statements by name, with their parameters' type ids.
  std::map<std::string, std::vector<unsigned int>, std::less<>> m_prepared;
};

}  // namespace server
