#pragma once
// Storage behind one interface: the services see a Database that opens connections, and run
// their work in transactions through DbPool. SQLite and PostgreSQL implement it.
#include <memory>
#include <string>

#include "Server/Result.h"
#include "Server/Storage/DbConnection.h"
#include "Server/Storage/Dialect.h"
#include "Server/Storage/DbTimeouts.h"
#include "Server/Storage/Durability.h"

namespace server {

class Database {
 public:
  virtual ~Database() = default;
  virtual Dialect dialect() const = 0;
  virtual Result<std::unique_ptr<DbConnection>> Connect() = 0;
  // Where it lives, for the start-up line; never includes a password.
  virtual std::string Describe() const = 0;
  // The folder of its files when they are on this machine's disk (SQLite), else empty.
  virtual std::string LocalFolder() const { return {}; }
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://..."); durability applies to SQLite; a
// `password` for PostgreSQL is passed to it as a parameter of the address, so it need not be
// written in the address.
Result<std::unique_ptr<Database>> OpenDatabase(const std::string& url, Durability durability = Durability::Full,
                                               const std::string& password = "", const DbTimeouts& timeouts = {});

}  // namespace server
