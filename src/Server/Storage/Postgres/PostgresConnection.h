#pragma once
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "Server/Storage/DbConnection.h"

struct pg_conn;
struct pg_result;

namespace server {

class PostgresConnection final : public DbConnection {
 public:
  static Result<std::unique_ptr<DbConnection>> Open(const std::string& url);
  // Takes ownership of an open connection (see Open).
  explicit PostgresConnection(pg_conn* handle);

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

  std::unique_ptr<pg_conn, HandleDeleter> m_handle;
  // Prepared statements by name, with their parameters' type ids.
  std::map<std::string, std::vector<unsigned int>, std::less<>> m_prepared;
};

}  // namespace server
