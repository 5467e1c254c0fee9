#include "Server/Storage/Sqlite/SqliteConnection.h"

#include "Server/Log.h"
#include <sqlite3.h>

#include <cctype>

#include "Server/Storage/Statements.h"

namespace server {

namespace {

// Statements are written with $N placeholders for both databases; SQLite numbers them ?N.
std::string ToSqlitePlaceholders(const std::string& sql) {
  std::string out;
  out.reserve(sql.size());
  for (std::size_t i = 0; i < sql.size(); ++i) {
    if (sql[i] == '$' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
      out += '?';
    } else {
      out += sql[i];
    }
  }
  return out;
}

bool IsTransient(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

void SqliteConnection::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
void SqliteConnection::HandleDeleter::operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }

SqliteConnection::SqliteConnection(sqlite3* handle, std::shared_ptr<SqliteCheckpointer> checkpointer)
    : m_checkpointer(std::move(checkpointer)), m_handle(handle) {}

SqliteConnection::~SqliteConnection() {
  m_prepared.clear();  // statements go before the handle
  m_control.clear();
}

Result<std::unique_ptr<DbConnection>> SqliteConnection::Open(const std::string& path, Durability durability,
                                                             std::shared_ptr<SqliteCheckpointer> checkpointer) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  auto connection = std::make_unique<SqliteConnection>(raw, checkpointer);
  if (rc != SQLITE_OK) {
    LogLimited(spdlog::level::err, "sqlite.open",
               "sqlite: cannot open " + path + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory"));
    return ApiError::Make(ErrorCode::ServiceUnavailable, "The database cannot be opened.");
  }
  sqlite3_busy_timeout(raw, 10000);
  sqlite3_extended_result_codes(raw, 1);
  // In WAL mode FULL syncs the log at every commit; group commit keeps that to one sync per batch.
  const char* sync = durability == Durability::Full ? "FULL" : "NORMAL";
  const Status setup = connection->RunScript(std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") + sync +
                                             "; PRAGMA foreign_keys=ON;");
  if (!setup) return setup.error();
  if (checkpointer) checkpointer->Attach(raw);
  return std::unique_ptr<DbConnection>(std::move(connection));
}

ApiError SqliteConnection::Failure(int rc, std::string_view what) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_CONSTRAINT) {
    return ApiError::Make(ErrorCode::Conflict, "The change conflicts with data already stored.");
  }
  LogLimited(spdlog::level::warn, "sqlite.failed." + std::to_string(primary),
             "sqlite: " + std::string(what) + " failed: " + sqlite3_errmsg(m_handle.get()));
  if (IsTransient(rc)) {
    ApiError error = ApiError::Make(ErrorCode::ServiceUnavailable, "The database is busy; try again.");
    error.transient = true;
    return error;
  }
  if (primary == SQLITE_FULL) {
    m_healthy = false;
    return ApiError::Make(ErrorCode::ServiceUnavailable, "The database's disk is full.");
  }
  if (primary == SQLITE_IOERR || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN ||
      primary == SQLITE_NOMEM) {
    m_healthy = false;
    return ApiError::Make(ErrorCode::ServiceUnavailable, "The database cannot be reached.");
  }
  return ApiError::Make(ErrorCode::InternalError, "The request could not be completed.");
}

Result<sqlite3_stmt*> SqliteConnection::Prepared(std::string_view name) {
  if (auto found = m_prepared.find(name); found != m_prepared.end()) return found->second.get();
  const std::string* sql = Statements::Find(name, Dialect::Sqlite);
  if (sql == nullptr) {
    Log().error("sqlite: unknown statement {}", name);
    return ApiError::Make(ErrorCode::InternalError, "The request could not be completed.");
  }
  const std::string text = ToSqlitePlaceholders(*sql);
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(m_handle.get(), text.c_str(), static_cast<int>(text.size()),
                                    SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  if (rc != SQLITE_OK) return Failure(rc, name);
  sqlite3_stmt* statement = raw;
  m_prepared.emplace(std::string(name), StatementHandle(raw));
  return statement;
}

Result<DbRows> SqliteConnection::Run(std::string_view name, const DbParams& params) {
  auto prepared = Prepared(name);
  if (!prepared) return prepared.error();
  sqlite3_stmt* statement = prepared.value();
  // Reset and clear whatever way this call ends, so the statement never holds a read lock.
  struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  } reset{statement};

  for (std::size_t i = 0; i < params.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    const DbValue& value = params[i];
    int rc = SQLITE_OK;
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      rc = sqlite3_bind_int64(statement, index, *number);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      rc = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto* bytes = std::get_if<Bytes>(&value)) {
      rc = sqlite3_bind_blob64(statement, index, bytes->data.data(), bytes->data.size(), SQLITE_TRANSIENT);
    } else {
      rc = sqlite3_bind_null(statement, index);
    }
    if (rc != SQLITE_OK) return Failure(rc, name);
  }

  DbRows result;
  const int columns = sqlite3_column_count(statement);
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return Failure(rc, name);
    std::vector<DbValue> values;
    values.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(statement, c)) {
        case SQLITE_INTEGER: values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, c))); break;
        case SQLITE_NULL: values.emplace_back(std::monostate{}); break;
        case SQLITE_BLOB: {
          const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, c));
          const int size = sqlite3_column_bytes(statement, c);
          values.emplace_back(Bytes{std::string(data ? data : "", static_cast<std::size_t>(size))});
          break;
        }
        default: {
          const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          const int size = sqlite3_column_bytes(statement, c);
          values.emplace_back(std::string(data ? data : "", static_cast<std::size_t>(size)));
        }
      }
    }
    result.rows.emplace_back(std::move(values));
  }
  result.affected = sqlite3_changes64(m_handle.get());
  return result;
}

Status SqliteConnection::RunScript(const std::string& sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(m_handle.get(), sql.c_str(), nullptr, nullptr, &message);
  if (message) sqlite3_free(message);
  if (rc != SQLITE_OK) return Failure(rc, "script");
  return Ok{};
}

Status SqliteConnection::Control(std::string_view sql) {
  auto found = m_control.find(sql);
  if (found == m_control.end()) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(m_handle.get(), sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, sql);
    found = m_control.emplace(std::string(sql), StatementHandle(raw)).first;
  }
  sqlite3_stmt* statement = found->second.get();
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (rc != SQLITE_DONE) return Failure(rc, sql);
  return Ok{};
}

Status SqliteConnection::Begin(TxMode mode) { return Control(mode == TxMode::Write ? "BEGIN IMMEDIATE" : "BEGIN"); }

Status SqliteConnection::Commit() { return Control("COMMIT"); }

void SqliteConnection::Rollback() {
  if (!sqlite3_get_autocommit(m_handle.get())) sqlite3_exec(m_handle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace server
