#include "Server/Storage/Schema.h"

#include <string>
#include <vector>

namespace server {

namespace {

// Written once for both databases; {INT}, {BLOB} and {SERIAL} become the dialect's types.
// A migration may add statements for PostgreSQL alone.
struct Migration {
  std::string sql;
  std::string postgresOnly;
};

const std::vector<Migration> kMigrations = {
    {R"SQL(
CREATE TABLE players (
  id TEXT PRIMARY KEY,
  entity_id TEXT NOT NULL UNIQUE,
  created_at {INT} NOT NULL,
  last_login_at {INT} NOT NULL,
  display_name TEXT,
  avatar_url TEXT,
  username TEXT UNIQUE,
  files_version {INT} NOT NULL DEFAULT 0
);
CREATE TABLE credentials (
  kind TEXT NOT NULL,
  credential TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  secret TEXT,
  created_at {INT} NOT NULL,
  PRIMARY KEY (kind, credential)
);
CREATE UNIQUE INDEX credentials_one_per_player ON credentials (player_id, kind)
  WHERE kind IN ('email', 'game_services');
CREATE TABLE sessions (
  ticket_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  created_at {INT} NOT NULL,
  expires_at {INT} NOT NULL
);
CREATE INDEX sessions_player ON sessions (player_id, expires_at);
CREATE TABLE user_data (
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  data_key TEXT NOT NULL,
  value TEXT NOT NULL,
  updated_at {INT} NOT NULL,
  PRIMARY KEY (player_id, data_key)
);
CREATE TABLE balances (
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  code TEXT NOT NULL,
  amount {INT} NOT NULL CHECK (amount >= 0),
  updated_at {INT} NOT NULL,
  PRIMARY KEY (player_id, code)
);
CREATE TABLE ledger (
  id {SERIAL},
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  code TEXT NOT NULL,
  delta {INT} NOT NULL,
  balance_after {INT} NOT NULL,
  source TEXT NOT NULL,
  reason TEXT NOT NULL,
  created_at {INT} NOT NULL
);
CREATE INDEX ledger_player ON ledger (player_id, id);
CREATE TABLE inventory (
  instance_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  item_id TEXT NOT NULL,
  item_class TEXT NOT NULL,
  catalog_version TEXT NOT NULL,
  remaining_uses {INT},
  unit_price {INT} NOT NULL,
  unit_currency TEXT NOT NULL,
  acquired_at {INT} NOT NULL
);
CREATE INDEX inventory_player ON inventory (player_id, item_id);
CREATE TABLE item_ledger (
  id {SERIAL},
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  instance_id TEXT NOT NULL,
  item_id TEXT NOT NULL,
  uses_delta {INT},
  source TEXT NOT NULL,
  created_at {INT} NOT NULL
);
CREATE TABLE title_documents (
  kind TEXT NOT NULL,
  name TEXT NOT NULL,
  position {INT} NOT NULL,
  body TEXT NOT NULL,
  PRIMARY KEY (kind, name)
);
CREATE TABLE statistics (
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  period_start {INT} NOT NULL,
  value {INT} NOT NULL,
  updated_at {INT} NOT NULL,
  PRIMARY KEY (player_id, name)
);
CREATE INDEX statistics_rank ON statistics (name, period_start, value, updated_at, player_id);
CREATE TABLE files (
  entity_id TEXT NOT NULL REFERENCES players(entity_id) ON DELETE CASCADE,
  file_name TEXT NOT NULL,
  content {BLOB} NOT NULL,
  size {INT} NOT NULL,
  checksum TEXT NOT NULL,
  updated_at {INT} NOT NULL,
  download_token TEXT NOT NULL UNIQUE,
  PRIMARY KEY (entity_id, file_name)
);
CREATE TABLE file_uploads (
  entity_id TEXT NOT NULL REFERENCES players(entity_id) ON DELETE CASCADE,
  file_name TEXT NOT NULL,
  upload_token TEXT NOT NULL UNIQUE,
  content {BLOB},
  expires_at {INT} NOT NULL,
  PRIMARY KEY (entity_id, file_name)
);
CREATE TABLE gs_accounts (
  id TEXT PRIMARY KEY,
  secret_hash TEXT NOT NULL,
  display_name TEXT NOT NULL,
  created_at {INT} NOT NULL
);
CREATE TABLE gs_tokens (
  token_hash TEXT PRIMARY KEY,
  kind TEXT NOT NULL,
  account_id TEXT NOT NULL REFERENCES gs_accounts(id) ON DELETE CASCADE,
  expires_at {INT} NOT NULL
);
CREATE TABLE gs_achievements (
  account_id TEXT NOT NULL REFERENCES gs_accounts(id) ON DELETE CASCADE,
  achievement_id TEXT NOT NULL,
  steps {INT} NOT NULL,
  updated_at {INT} NOT NULL,
  PRIMARY KEY (account_id, achievement_id)
);
)SQL"},
    // Recent grants per player are counted for the rate limit, and refused grants kept for the
    // audit. PostgreSQL text cannot hold a NUL character, so the free texts players send are kept
    // as their UTF-8 bytes there (SQLite's text keeps every byte already).
    {R"SQL(
CREATE INDEX ledger_player_time ON ledger (player_id, created_at);
CREATE TABLE grant_refusals (
  id {SERIAL},
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  function_name TEXT NOT NULL,
  code TEXT NOT NULL,
  amount {INT} NOT NULL,
  error TEXT NOT NULL,
  created_at {INT} NOT NULL
);
CREATE INDEX grant_refusals_time ON grant_refusals (created_at);
)SQL",
     R"SQL(
ALTER TABLE user_data ALTER COLUMN value TYPE BYTEA USING convert_to(value, 'UTF8');
ALTER TABLE ledger ALTER COLUMN reason TYPE BYTEA USING convert_to(reason, 'UTF8');
)SQL"},
    // Every import of the title bumps its revision; running servers watch it and reload, so all
    // servers on one database change their title together.
    {R"SQL(
CREATE TABLE title_revision (
  id {INT} PRIMARY KEY CHECK (id = 1),
  revision {INT} NOT NULL
);
INSERT INTO title_revision (id, revision) VALUES (1, 1);
)SQL"},
    // The answers to writes sent with an idempotency key, kept with the changes they answer for
    // a day, so a client that lost an answer and sends the request again gets it instead of a
    // second change.
    {R"SQL(
CREATE TABLE idempotency_keys (
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  idem_key TEXT NOT NULL,
  request_hash TEXT NOT NULL,
  status {INT} NOT NULL,
  response TEXT NOT NULL,
  created_at {INT} NOT NULL,
  PRIMARY KEY (player_id, idem_key)
);
CREATE INDEX idempotency_keys_time ON idempotency_keys (created_at);
)SQL"},
    // Each player's server-function grants in the current minute: one row read and written per
    // grant, where counting the minute's ledger rows grew with every grant.
    {R"SQL(
CREATE TABLE grant_windows (
  player_id TEXT PRIMARY KEY REFERENCES players(id) ON DELETE CASCADE,
  window_start {INT} NOT NULL,
  grants {INT} NOT NULL
);
)SQL"},
    // What operators did with the admin commands that change data (grant, charge, reimport,
    // archive, restore): who, when and what, kept beside the data it changed.
    {R"SQL(
CREATE TABLE admin_history (
  id {SERIAL},
  created_at {INT} NOT NULL,
  operator TEXT NOT NULL,
  command TEXT NOT NULL,
  details TEXT NOT NULL
);
)SQL"},
    // The daily challenge: each day's seed, drawn at random when the day is first asked for (so
    // no one can work a board out in advance), and each player's checked best of each day.
    {R"SQL(
CREATE TABLE daily_seeds (
  day {INT} PRIMARY KEY,
  seed {INT} NOT NULL
);
CREATE TABLE daily_results (
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  day {INT} NOT NULL,
  best_ms {INT} NOT NULL,
  best_attempts {INT} NOT NULL,
  finishes {INT} NOT NULL,
  updated_at {INT} NOT NULL,
  PRIMARY KEY (player_id, day)
);
)SQL"},
    // The operator console: its accounts (argon2 hashes, as players' passwords), their sessions
    // (only a hash of the cookie's token is kept), each player's recent sign-ins and refused
    // passwords, and the admin trail's rows tied to the player they changed and the reason given.
    {R"SQL(
CREATE TABLE operators (
  name TEXT PRIMARY KEY,
  role TEXT NOT NULL CHECK (role IN ('viewer', 'support', 'admin')),
  password_hash TEXT NOT NULL,
  created_at {INT} NOT NULL,
  updated_at {INT} NOT NULL
);
CREATE TABLE operator_sessions (
  token_hash TEXT PRIMARY KEY,
  operator TEXT NOT NULL REFERENCES operators(name) ON DELETE CASCADE,
  created_at {INT} NOT NULL,
  last_seen_at {INT} NOT NULL
);
CREATE INDEX operator_sessions_operator ON operator_sessions (operator);
CREATE TABLE sign_ins (
  id {SERIAL},
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  address TEXT NOT NULL,
  outcome TEXT NOT NULL,
  created_at {INT} NOT NULL
);
CREATE INDEX sign_ins_player ON sign_ins (player_id, id);
ALTER TABLE admin_history ADD COLUMN player_id TEXT;
ALTER TABLE admin_history ADD COLUMN reason TEXT;
CREATE INDEX admin_history_player ON admin_history (player_id, id);
CREATE INDEX grant_refusals_player ON grant_refusals (player_id, id);
)SQL"},
    // Every server on the database notes itself here every few seconds (address, version, the
    // title revision it runs, readiness, headline metrics), so an operator sees them all in one
    // place; a row not refreshed for a while is a server that stopped or lost the database.
    {R"SQL(
CREATE TABLE servers (
  id TEXT PRIMARY KEY,
  address TEXT NOT NULL,
  host TEXT NOT NULL,
  version TEXT NOT NULL,
  started_at {INT} NOT NULL,
  last_seen_at {INT} NOT NULL,
  interval_ms {INT} NOT NULL,
  title_revision {INT} NOT NULL,
  ready {INT} NOT NULL,
  not_ready_reason TEXT NOT NULL,
  headline TEXT NOT NULL
);
)SQL"},
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string ForDialect(std::string sql, Dialect dialect) {
  const bool pg = dialect == Dialect::Postgres;
  ReplaceAll(sql, "{INT}", pg ? "BIGINT" : "INTEGER");
  ReplaceAll(sql, "{BLOB}", pg ? "BYTEA" : "BLOB");
  ReplaceAll(sql, "{SERIAL}", pg ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY");
  return sql;
}

// A version this server cannot read, or tables without a version, are refused before any
// migration runs: creating the tables again would fail with a message that explains nothing.
Status CheckStartingPoint(DbConnection& db, int current) {
  if (current > Schema::kCurrentVersion) {
    return ApiError::Make(ErrorCode::InternalError, "The database was written by a newer server (schema version " +
                                                        std::to_string(current) + "); this server supports up to version " +
                                                        std::to_string(Schema::kCurrentVersion) + ".");
  }
  if (current > 0) return Ok{};
  auto tables = db.Run("schema.hasPlayers", {});
  if (!tables) return tables.error();
  if (!tables->empty() && tables->front().Int(0) > 0) {
    return ApiError::Make(ErrorCode::InternalError,
                          "The database has the service's tables but no schema version (its schema_version table is "
                          "empty); restore the version row from a backup, or use another database.");
  }
  return Ok{};
}

}  // namespace

Result<int> Schema::Version(DbPool& pool) {
  return pool.Transact(TxMode::Read, [](DbConnection& db) -> Result<int> {
    auto rows = db.Run("schema.version", {});
    if (!rows) return rows.error();
    return rows->empty() ? 0 : static_cast<int>(rows->front().Int(0));
  });
}

Status Schema::Migrate(DbPool& pool, int targetVersion) {
  const Dialect dialect = pool.dialect();
  return pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    // Several server processes may start together against one database.
    if (auto locked = db.Run("schema.lock", {}); !locked) return locked.error();
    if (Status made = db.RunScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"); !made) {
      return made;
    }
    auto rows = db.Run("schema.version", {});
    if (!rows) return rows.error();
    const int current = rows->empty() ? 0 : static_cast<int>(rows->front().Int(0));
    if (Status usable = CheckStartingPoint(db, current); !usable) return usable;
    for (int version = current + 1; version <= targetVersion; ++version) {
      const Migration& migration = kMigrations[static_cast<std::size_t>(version - 1)];
      if (Status applied = db.RunScript(ForDialect(migration.sql, dialect)); !applied) return applied;
      if (dialect == Dialect::Postgres && !migration.postgresOnly.empty()) {
        if (Status applied = db.RunScript(migration.postgresOnly); !applied) return applied;
      }
    }
    if (current >= targetVersion) return Ok{};
    auto cleared = db.Run("schema.clearVersion", {});
    if (!cleared) return cleared.error();
    auto stored = db.Run("schema.setVersion", {std::int64_t{targetVersion}});
    if (!stored) return stored.error();
    return Ok{};
  });
}

}  // namespace server
