/*
 * Picks the storage backend from the prefix of the address and returns it behind the Database
 * interface; Connect() is left to the caller.
 */
#include "Server/Storage/Database.h"

#include "Server/Storage/Postgres/PostgresDatabase.h"
#include "Server/Storage/Sqlite/SqliteDatabase.h"

namespace server {

Result<std::unique_ptr<Database>> OpenDatabase(const std::string& url, Durability durability,
                                               const std::string& password, const DbTimeouts& timeouts) {
  // The prefix has 7 characters, so "sqlite:" alone fails the size test and ends in the error
  // below.
  if (url.rfind("sqlite:", 0) == 0 && url.size() > 7) {
    return std::unique_ptr<Database>(std::make_unique<SqliteDatabase>(url.substr(7), durability));
  }
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    return std::unique_ptr<Database>(std::make_unique<PostgresDatabase>(url, password, timeouts));
  }
  return ApiError::Make(ErrorCode::InvalidArguments, "The database address must be sqlite:PATH or postgresql://...",
                        "db");
}

}  // namespace server
