#include "Server/Storage/Postgres/PostgresConnection.h"

#include <libpq-fe.h>
#include <poll.h>
#include "Server/Log.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include "Server/Storage/Statements.h"

namespace server {

namespace {

// Built-in type numbers of PostgreSQL, the same in every database.
constexpr Oid kInt2 = 21, kInt4 = 23, kInt8 = 20, kBytea = 17;

// The database's own statement_timeout cancelled the statement (57014).
bool IsCancelled(const char* state) { return state != nullptr && std::strcmp(state, "57014") == 0; }

// A command without rows ends in COMMAND_OK and a query in TUPLES_OK, even when it finds no rows.
bool Succeeded(const PGresult* result) {
  const ExecStatusType status = PQresultStatus(result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// PostgreSQL's max_connections reached: at connect time only the message says so (the SQLSTATE
// 53300 is not handed to the client before the connection exists).
bool TooManyConnections(const std::string& message) {
  return message.find("too many clients") != std::string::npos ||
         message.find("too many connections") != std::string::npos ||
         message.find("connection slots are reserved") != std::string::npos;
}

ApiError NoConnectionLeft() {
  return ApiError::Make(ErrorCode::ServiceUnavailable,
                        "The database refuses more connections: a PostgreSQL connection limit is reached "
                        "(max_connections, or the role's or database's CONNECTION LIMIT; each server opens up to "
                        "--workers + 2).");
}

ApiError DiskFull() { return ApiError::Make(ErrorCode::ServiceUnavailable, "The database's disk is full."); }

bool IsTransientState(const char* state) {
  // serialization_failure, deadlock_detected
  return state != nullptr && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
}

// Expects results in text format, as Run asks for them. Types without a case of their own arrive
// as their text, so a boolean reads as "t" or "f".
DbValue ReadValue(const PGresult* result, int row, int column) {
  if (PQgetisnull(result, row, column)) return std::monostate{};
  const char* text = PQgetvalue(result, row, column);
  const Oid type = PQftype(result, column);
  if (type == kInt2 || type == kInt4 || type == kInt8) return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
  if (type == kBytea) {
    std::size_t size = 0;
    // Undoes the text form of bytea: "\x4142" becomes the two bytes "AB". libpq allocates the
    // buffer, so it is freed with PQfreemem after the copy.
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
    Bytes bytes{std::string(reinterpret_cast<const char*>(raw), size)};
    PQfreemem(raw);
    return bytes;
  }
  return std::string(text, static_cast<std::size_t>(PQgetlength(result, row, column)));
}

}  // namespace

void PostgresConnection::HandleDeleter::operator()(pg_conn* handle) const { PQfinish(handle); }
void PostgresConnection::ResultDeleter::operator()(pg_result* result) const { PQclear(result); }

PostgresConnection::PostgresConnection(pg_conn* handle, const DbTimeouts& timeouts)
    : m_handle(handle), m_timeouts(timeouts) {}

Result<std::unique_ptr<DbConnection>> PostgresConnection::Open(const std::string& url, const DbTimeouts& timeouts) {
  auto connection = std::make_unique<PostgresConnection>(PQconnectdb(url.c_str()), timeouts);
  if (PQstatus(connection->m_handle.get()) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(connection->m_handle.get());
    LogLimited(spdlog::level::err, "postgresql.connect", "postgresql: cannot connect: " + message);
    if (TooManyConnections(message)) return NoConnectionLeft();
    return ApiError::Make(ErrorCode::ServiceUnavailable, "The database cannot be reached.");
  }
  const Status quiet = connection->RunScript("SET client_min_messages TO warning; SET statement_timeout = " +
                                             std::to_string(timeouts.statement.count()));
  if (!quiet) return quiet.error();
  return std::unique_ptr<DbConnection>(std::move(connection));
}

// After a timeout libpq may still report CONNECTION_OK while the old command is unanswered, so the
// flag has to count as well.
bool PostgresConnection::Healthy() const { return !m_timedOut && PQstatus(m_handle.get()) == CONNECTION_OK; }

// Waits for the outcome of a command just sent; `sent` is the return value of the PQsend call, 0
// when sending failed. Null means there is no outcome: sending, polling or reading failed, or the
// deadline passed, and only the last sets m_timedOut.
PostgresConnection::ResultHandle PostgresConnection::Await(int sent) {
  if (sent == 0) return nullptr;
  pg_conn* handle = m_handle.get();
  // A second past the database's own statement_timeout: a database that lets that pass is not
  // answering at all (stopped, frozen, cut off).
  const auto deadline = std::chrono::steady_clock::now() + m_timeouts.statement + std::chrono::seconds(1);
  ResultHandle outcome;
  for (;;) {
    while (PQisBusy(handle)) {
      // Worked out anew on each round, so partial answers and signals do not extend the wait. With
      // the default of 10 seconds the whole command gets 11.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) {
        m_timedOut = true;
        return nullptr;
      }
      pollfd socket{PQsocket(handle), POLLIN, 0};
      const int ready = poll(&socket, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || (ready > 0 && PQconsumeInput(handle) == 0)) return nullptr;
    }
    // libpq accepts the next command only after PQgetResult has returned null, so the loop reads
    // on even after a failure.
    PGresult* next = PQgetResult(handle);
    if (next == nullptr) return outcome;
    // A script yields one result per statement. A later one replaces a success, but the first
    // failure is kept, so one failed statement makes the whole script fail.
    if (!outcome || Succeeded(outcome.get())) {
      outcome.reset(next);
    } else {
      PQclear(next);
    }
  }
}

ApiError PostgresConnection::Failure(const pg_result* result, std::string_view what) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  if (state != nullptr && std::strncmp(state, "23", 2) == 0) {
    return ApiError::Make(ErrorCode::Conflict, "The change conflicts with data already stored.");
  }
  if (m_timedOut || IsCancelled(state)) {
    LogLimited(spdlog::level::warn, "postgresql.timeout",
               "postgresql: " + std::string(what) + " had no answer within " +
                   std::to_string(m_timeouts.statement.count()) + " ms" +
                   (m_timedOut ? "; the connection is dropped" : ""));
    return ApiError::Make(ErrorCode::ServiceUnavailable, "The database did not answer in time.");
  }
  LogLimited(spdlog::level::warn, std::string("postgresql.failed.") + (state != nullptr ? state : "connection"),
             "postgresql: " + std::string(what) + " failed: " + PQerrorMessage(m_handle.get()));
  if (state != nullptr && std::strcmp(state, "53300") == 0) return NoConnectionLeft();
  if (state != nullptr && std::strcmp(state, "53100") == 0) return DiskFull();
  if (IsTransientState(state)) {
    ApiError error = ApiError::Make(ErrorCode::ServiceUnavailable, "The database is busy; try again.");
    error.transient = true;
    return error;
  }
  if (!Healthy() || (state != nullptr && std::strncmp(state, "08", 2) == 0)) {
    return ApiError::Make(ErrorCode::ServiceUnavailable, "The database cannot be reached.");
  }
  return ApiError::Make(ErrorCode::InternalError, "The request could not be completed.");
}

// Costs two round trips the first time a name is used on this connection, and none afterwards.
Status PostgresConnection::Prepare(std::string_view name) {
  if (m_prepared.contains(name)) return Ok{};
  const std::string* sql = Statements::Find(name, Dialect::Postgres);
  if (sql == nullptr) {
    Log().error("postgresql: unknown statement {}", name);
    return ApiError::Make(ErrorCode::InternalError, "The request could not be completed.");
  }
  // libpq needs a NUL-terminated name, which a string_view does not promise.
  const std::string key(name);
  // No parameter types are given, so the server infers them; the describe step below reads them
  // back.
  ResultHandle result = Await(PQsendPrepare(m_handle.get(), key.c_str(), sql->c_str(), 0, nullptr));
  if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK) return Failure(result.get(), name);
  // The parameters' types decide how a text is sent (see Run).
  ResultHandle described = Await(PQsendDescribePrepared(m_handle.get(), key.c_str()));
  if (!described || PQresultStatus(described.get()) != PGRES_COMMAND_OK) return Failure(described.get(), name);
  std::vector<unsigned int> types(static_cast<std::size_t>(PQnparams(described.get())));
  for (std::size_t i = 0; i < types.size(); ++i) types[i] = PQparamtype(described.get(), static_cast<int>(i));
  m_prepared.emplace(key, std::move(types));
  return Ok{};
}

Result<DbRows> PostgresConnection::Run(std::string_view name, const DbParams& params) {
  if (const Status prepared = Prepare(name); !prepared) return prepared.error();
  // Prepare succeeded, so the name is surely in the map.
  const std::vector<unsigned int>& types = m_prepared.find(name)->second;
  // Sized up front and never grown: `values` points into these strings, and a reallocation would
  // leave the pointers dangling.
  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size(), nullptr);
  std::vector<int> lengths(params.size(), 0);
  std::vector<int> formats(params.size(), 0);
  for (std::size_t i = 0; i < params.size(); ++i) {
    const DbValue& value = params[i];
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      texts[i] = std::to_string(*number);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      texts[i] = *text;
      // Text parameters travel NUL-terminated and a text column cannot hold NUL: a free text kept
      // as bytes goes in binary, byte for byte; any other text with a NUL is refused, never cut.
      if (i < types.size() && types[i] == kBytea) {
        formats[i] = 1;
      } else if (text->find('\0') != std::string::npos) {
        return ApiError::Make(ErrorCode::InvalidArguments, "A text may not hold the NUL character.");
      }
    } else if (const auto* bytes = std::get_if<Bytes>(&value)) {
      texts[i] = bytes->data;
      formats[i] = 1;  // binary, so bytes pass unescaped
    } else {
      // The pointer stays null, which libpq sends as SQL NULL; an empty text has a non-null
      // pointer and stays distinct from it.
      continue;  // null
    }
    values[i] = texts[i].data();
    // libpq reads the length only for binary parameters; text ones end at their NUL.
    lengths[i] = static_cast<int>(texts[i].size());
  }
  const std::string key(name);
  // The final 0 asks for results as text, which ReadValue relies on.
  ResultHandle result = Await(PQsendQueryPrepared(m_handle.get(), key.c_str(), static_cast<int>(params.size()),
                                                  values.data(), lengths.data(), formats.data(), 0));
  if (!result || !Succeeded(result.get())) return Failure(result.get(), name);
  DbRows rows;
  const int count = PQntuples(result.get());
  const int columns = PQnfields(result.get());
  rows.rows.reserve(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    std::vector<DbValue> row;
    row.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) row.push_back(ReadValue(result.get(), r, c));
    rows.rows.emplace_back(std::move(row));
  }
  // Empty for commands that report no count, which reads as 0; for a SELECT it is the number of
  // rows returned.
  const char* affected = PQcmdTuples(result.get());
  rows.affected = (affected && *affected) ? std::strtoll(affected, nullptr, 10) : 0;
  return rows;
}

Status PostgresConnection::RunScript(const std::string& sql) {
  ResultHandle result = Await(PQsendQuery(m_handle.get(), sql.c_str()));
  if (!result || !Succeeded(result.get())) return Failure(result.get(), "script");
  return Ok{};
}

Status PostgresConnection::Begin(TxMode mode) {
  // READ ONLY makes the database itself refuse a write to its tables inside a read transaction.
  return RunScript(mode == TxMode::Write ? "BEGIN" : "BEGIN READ ONLY");
}

Status PostgresConnection::Commit() { return RunScript("COMMIT"); }

void PostgresConnection::Rollback() {
  // A connection that stopped answering is dropped instead: the database ends its transaction.
  if (Healthy() && PQtransactionStatus(m_handle.get()) != PQTRANS_IDLE) {
    ResultHandle result = Await(PQsendQuery(m_handle.get(), "ROLLBACK"));
  }
}

}  // namespace server
