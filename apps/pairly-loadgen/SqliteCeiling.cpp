/*
 * Measures how many wallet-like write transactions one SQLite connection commits in a given time.
 * Measure clears old files and opens a CeilingDatabase, which creates the tables, prepares its two
 * statements and seeds the players. It then calls Write in a loop until the deadline, taking the
 * players in turn. The setup stays outside the timed part.
 */
#include "SqliteCeiling.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace loadgen {

namespace {

// Both the number of seeded balance rows and the length of the cycle in Measure: after 1000
// transactions the index 1000 % 1000 is 0, which is P0 again.
constexpr int kPlayers = 1000;

std::string PlayerId(int index) {
  std::string id = "P";
  id += std::to_string(index);
  return id;
}

struct HandleDeleter {
  void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};
struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Handle = std::unique_ptr<sqlite3, HandleDeleter>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// In WAL mode, synchronous=NORMAL does not sync the log at each commit, which raises the rate a
// great deal. The plain CREATE statements fail on a database that already has these tables.
constexpr const char* kSchema = R"SQL(
PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;
CREATE TABLE balances (player_id TEXT NOT NULL, code TEXT NOT NULL, amount INTEGER NOT NULL CHECK (amount >= 0),
                       updated_at INTEGER NOT NULL, PRIMARY KEY (player_id, code));
CREATE TABLE ledger (id INTEGER PRIMARY KEY, player_id TEXT NOT NULL, code TEXT NOT NULL, delta INTEGER NOT NULL,
                     balance_after INTEGER NOT NULL, source TEXT NOT NULL, reason TEXT NOT NULL,
                     created_at INTEGER NOT NULL);
CREATE INDEX ledger_player ON ledger (player_id, id);
)SQL";

class CeilingDatabase {
 public:
  // The order is fixed: preparing a statement needs its tables to exist, so the schema runs first.
  bool Open(const std::string& path, std::string& why) {
    sqlite3* raw = nullptr;
    // NOMUTEX drops the connection's own lock, so the handle must not be used by two threads at
    // once.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    // SQLite usually hands back a handle even when opening fails. Owning it before the check lets
    // Failed read its message and still gets it closed.
    m_handle.reset(raw);
    if (rc != SQLITE_OK) return Failed(why);
    if (sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return Failed(why);
    if (!Prepare("UPDATE balances SET amount = amount + 1, updated_at = ?2 WHERE player_id = ?1 AND code = 'GD' "
                 "RETURNING amount", m_update, why) ||
        !Prepare("INSERT INTO ledger (player_id, code, delta, balance_after, source, reason, created_at) "
                 "VALUES (?1, 'GD', 1, ?2, 'function:giftGold', '', ?3)", m_ledger, why)) {
      return false;
    }
    return Seed(why);
  }

  // One write transaction; false on any failure.
  bool Write(const std::string& playerId, std::int64_t now) {
    // IMMEDIATE takes the write lock here instead of at the first UPDATE.
    if (sqlite3_exec(m_handle.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // SQLITE_STATIC means SQLite reads the caller's bytes without copying them, so playerId must
    // stay unchanged while the statement runs.
    sqlite3_bind_text(m_update.get(), 1, playerId.data(), static_cast<int>(playerId.size()), SQLITE_STATIC);
    sqlite3_bind_int64(m_update.get(), 2, now);
    // RETURNING gives the new balance as a row, 1001 on a player's first turn. No row means an
    // unknown player or an error, and the ledger insert is then skipped.
    const bool updated = sqlite3_step(m_update.get()) == SQLITE_ROW;
    const std::int64_t after = updated ? sqlite3_column_int64(m_update.get(), 0) : 0;
    // The update stopped on its returned row and still counts as running; a COMMIT is refused
    // while a write statement is unfinished.
    sqlite3_reset(m_update.get());
    sqlite3_bind_text(m_ledger.get(), 1, playerId.data(), static_cast<int>(playerId.size()), SQLITE_STATIC);
    sqlite3_bind_int64(m_ledger.get(), 2, after);
    sqlite3_bind_int64(m_ledger.get(), 3, now);
    const bool logged = updated && sqlite3_step(m_ledger.get()) == SQLITE_DONE;
    sqlite3_reset(m_ledger.get());
    const char* end = logged ? "COMMIT" : "ROLLBACK";
    // A rollback that succeeds still returns false, because logged is false.
    return sqlite3_exec(m_handle.get(), end, nullptr, nullptr, nullptr) == SQLITE_OK && logged;
  }

  ~CeilingDatabase() {
    // Statements are finalized before the connection they belong to is closed.
    m_update.reset();
    m_ledger.reset();
  }

 private:
  bool Failed(std::string& why) {
    // A null handle means SQLite could not allocate the connection, so it has no message to give.
    why = std::string("sqlite: ") + (m_handle ? sqlite3_errmsg(m_handle.get()) : "out of memory");
    return false;
  }

  bool Prepare(const char* sql, Statement& statement, std::string& why) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(m_handle.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return rc == SQLITE_OK || Failed(why);
  }

  bool Seed(std::string& why) {
    Statement insert;
    const char* sql = "INSERT INTO balances (player_id, code, amount, updated_at) VALUES (?1, 'GD', 1000, 0)";
    if (!Prepare(sql, insert, why)) return false;
    // One transaction around all the inserts avoids a separate commit for each row.
    sqlite3_exec(m_handle.get(), "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kPlayers; ++i) {
      const std::string id = PlayerId(i);
      // The id string dies at the end of each pass while the binding outlives the reset, so SQLite
      // makes its own copy.
      sqlite3_bind_text(insert.get(), 1, id.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(insert.get()) != SQLITE_DONE) return Failed(why);
      sqlite3_reset(insert.get());
    }
    return sqlite3_exec(m_handle.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK || Failed(why);
  }

  Handle m_handle;
  Statement m_update;
  Statement m_ledger;
};

}  // namespace

std::optional<CeilingFigures> SqliteCeiling::Measure(const std::string& folder, double seconds, std::string& why) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(folder) / "ceiling.db";
  std::error_code ignored;
  // The log and shared-memory files go too, since a leftover WAL file belongs to the old database.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix, ignored);
  std::optional<CeilingFigures> figures;
  {
    // This scope closes the connection before the files are deleted below.
    CeilingDatabase database;
    if (!database.Open(path.string(), why)) return std::nullopt;
    std::vector<std::string> players;
    for (int i = 0; i < kPlayers; ++i) players.push_back(PlayerId(i));
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(seconds));
    CeilingFigures counted;
    for (auto now = start; now < deadline; now = std::chrono::steady_clock::now()) {
      const std::int64_t stamp = now.time_since_epoch().count();
      if (!database.Write(players[static_cast<std::size_t>(counted.transactions % kPlayers)], stamp)) {
        why = "a write transaction failed";
        return std::nullopt;
      }
      ++counted.transactions;
    }
    // Measured instead of copied from the argument, because the last transaction may end after the
    // deadline.
    counted.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures = counted;
  }
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix, ignored);
  return figures;
}

}  // namespace loadgen
