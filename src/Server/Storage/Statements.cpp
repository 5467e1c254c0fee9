#include "Server/Storage/Statements.h"

#include <map>

namespace server {

namespace {

// A plain aggregate: an entry written with one string leaves postgresSql empty, and Find then
// serves that string to both dialects. Locking fills both members, so balance.lock reads the row
// plainly on SQLite and with FOR UPDATE at the end on PostgreSQL. The members are filled by
// position, so the SQLite text must stay first.
struct Statement {
  // SQLite treats $1 as a parameter name, not a position, and gives out indexes in order of first
  // appearance. In player.touchLogin $2 comes first and gets index 1, so values have to be matched
  // by name there. A repeated placeholder is one parameter: player.insert uses $3 twice, which
  // makes created_at and last_login_at start out equal.
  std::string sql;
  // Filled where PostgreSQL needs a row lock, an advisory lock, its own catalog or settings, or
  // casts such as $5::bigint that fix a parameter's type. Where both forms hold the same query, as
  // in player.lock, they are separate strings, so a changed column or condition has to be edited
  // in each.
  std::string postgresSql;  // empty: the same text serves both
};

// Row locks: PostgreSQL takes them with FOR UPDATE; SQLite's write transactions already hold
// the database's single write lock from their first statement (BEGIN IMMEDIATE).
Statement Locking(const std::string& select) { return {select, select + " FOR UPDATE"}; }

const std::map<std::string, Statement, std::less<>>& All() {
  static const std::map<std::string, Statement, std::less<>> statements = {
      {"schema.version", {"SELECT version FROM schema_version"}},
      {"schema.clearVersion", {"DELETE FROM schema_version"}},
      {"schema.setVersion", {"INSERT INTO schema_version (version) VALUES ($1)"}},
      // Held to the end of the transaction by a server creating, moving or seeding the database,
      // so servers starting together take turns. SQLite's write transaction is already alone.
      {"schema.lock", {"SELECT 1", "SELECT pg_advisory_xact_lock(8390)"}},
      // How commits reach the disk (SQLite: 2 full, 1 normal).
      {"storage.synchronous", {"PRAGMA synchronous", "SELECT current_setting('synchronous_commit')"}},
      // Online backup of a SQLite database: one consistent snapshot, taken while writers go on.
      {"backup.into", {"VACUUM INTO $1", "SELECT 1"}},
      {"storage.integrity", {"PRAGMA integrity_check", "SELECT 'ok'"}},
      {"schema.hasPlayers",
       {"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'players'",
        "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() AND table_name = 'players'"}},

      {"title.clear", {"DELETE FROM title_documents"}},
      {"title.insert", {"INSERT INTO title_documents (kind, name, position, body) VALUES ($1, $2, $3, $4)"}},
      {"title.insertMissing",
       {"INSERT INTO title_documents (kind, name, position, body) VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING"}},
      {"title.count", {"SELECT COUNT(*) FROM title_documents"}},
      {"title.all", {"SELECT kind, name, position, body FROM title_documents ORDER BY position"}},
      {"title.revision", {"SELECT revision FROM title_revision WHERE id = 1"}},
      {"title.revisionForUpdate", Locking("SELECT revision FROM title_revision WHERE id = 1")},
      {"title.bumpRevision", {"UPDATE title_revision SET revision = revision + 1 WHERE id = 1"}},

      {"player.insert", {"INSERT INTO players (id, entity_id, created_at, last_login_at) VALUES ($1, $2, $3, $3)"}},
      {"player.get",
       {"SELECT id, entity_id, created_at, last_login_at, display_name, avatar_url, username FROM players WHERE id = $1"}},
      // NO KEY UPDATE: the lock queues this player's purchases and grants one behind the other, but
      // not the rows that merely reference the player (a charge's ledger row takes KEY SHARE while it
      // holds its balance lock; FOR UPDATE would deadlock with it).
      {"player.lock",
       {"SELECT id FROM players WHERE id = $1", "SELECT id FROM players WHERE id = $1 FOR NO KEY UPDATE"}},
      {"player.touchLogin", {"UPDATE players SET last_login_at = $2 WHERE id = $1"}},
      {"player.findUsername", {"SELECT id FROM players WHERE username = $1"}},
      {"player.setUsername", {"UPDATE players SET username = $2 WHERE id = $1"}},
      {"player.setDisplayName", {"UPDATE players SET display_name = $2 WHERE id = $1"}},
      {"player.setAvatar", {"UPDATE players SET avatar_url = $2 WHERE id = $1"}},
      {"player.filesVersion", {"SELECT files_version FROM players WHERE id = $1"}},
      {"player.bumpFilesVersion", {"UPDATE players SET files_version = files_version + 1 WHERE id = $1"}},
      {"player.list",
       {"SELECT id, display_name, created_at, last_login_at FROM players ORDER BY created_at, id LIMIT $1"}},

      {"credential.find", {"SELECT player_id, secret FROM credentials WHERE kind = $1 AND credential = $2"}},
      {"credential.insert",
       {"INSERT INTO credentials (kind, credential, player_id, secret, created_at) VALUES ($1, $2, $3, $4, $5) "
        "ON CONFLICT DO NOTHING"}},
      {"credential.ofPlayer", {"SELECT credential FROM credentials WHERE player_id = $1 AND kind = $2"}},
      {"credential.forPlayer", {"SELECT kind, credential FROM credentials WHERE player_id = $1 ORDER BY kind"}},

      {"session.purgeExpired", {"DELETE FROM sessions WHERE player_id = $1 AND expires_at <= $2"}},
      {"session.insert",
       {"INSERT INTO sessions (ticket_hash, player_id, created_at, expires_at) VALUES ($1, $2, $3, $4)"}},
      {"session.find",
       {"SELECT s.player_id, p.entity_id, s.expires_at FROM sessions s JOIN players p ON p.id = s.player_id "
        "WHERE s.ticket_hash = $1"}},

      {"gs.insertAccount",
       {"INSERT INTO gs_accounts (id, secret_hash, display_name, created_at) VALUES ($1, $2, $3, $4)"}},
      {"gs.findAccount", {"SELECT secret_hash FROM gs_accounts WHERE id = $1"}},
      {"gs.insertToken", {"INSERT INTO gs_tokens (token_hash, kind, account_id, expires_at) VALUES ($1, $2, $3, $4)"}},
      {"gs.findToken", {"SELECT account_id, expires_at FROM gs_tokens WHERE token_hash = $1 AND kind = $2"}},
      {"gs.consumeCode",
       {"DELETE FROM gs_tokens WHERE token_hash = $1 AND kind = 'auth_code' AND expires_at > $2 RETURNING account_id"}},
      {"gs.addSteps",
       {"INSERT INTO gs_achievements (account_id, achievement_id, steps, updated_at) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (account_id, achievement_id) DO UPDATE SET steps = gs_achievements.steps + excluded.steps, "
        "updated_at = excluded.updated_at RETURNING steps"}},
      {"gs.capSteps",
       {"UPDATE gs_achievements SET steps = $3 WHERE account_id = $1 AND achievement_id = $2 AND steps > $3"}},
      {"gs.achievements",
       {"SELECT achievement_id, steps, updated_at FROM gs_achievements WHERE account_id = $1 ORDER BY achievement_id"}},

      {"userdata.forPlayer",
       {"SELECT data_key, value, updated_at FROM user_data WHERE player_id = $1 ORDER BY data_key"}},
      {"userdata.upsert",
       {"INSERT INTO user_data (player_id, data_key, value, updated_at) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (player_id, data_key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at"}},
      {"userdata.delete", {"DELETE FROM user_data WHERE player_id = $1 AND data_key = $2"}},

      {"balance.insert", {"INSERT INTO balances (player_id, code, amount, updated_at) VALUES ($1, $2, $3, $4)"}},
      {"balance.insertMissing",
       {"INSERT INTO balances (player_id, code, amount, updated_at) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (player_id, code) DO NOTHING"}},
      {"balance.forPlayer", {"SELECT code, amount, updated_at FROM balances WHERE player_id = $1"}},
      {"balance.lock", Locking("SELECT amount, updated_at FROM balances WHERE player_id = $1 AND code = $2")},
      {"balance.update", {"UPDATE balances SET amount = $3, updated_at = $4 WHERE player_id = $1 AND code = $2"}},
      // A locked balance row written back with its ledger rows in one round trip (PostgreSQL), the
      // recharge (RechargeRule's, computed by the service) before the change. $1 player, $2 code,
      // $3 amount after, $4 updated_at to store, $5 units recharged (0: none), $6 the recharged
      // balance, $7 delta, $8 source, $9 reason, $10 now. SQLite runs the steps as separate
      // statements in process (see WalletService).
      {"balance.write",
       {"",
        "WITH upd AS (UPDATE balances SET amount = $3::bigint, updated_at = $4::bigint "
        "WHERE player_id = $1::text AND code = $2::text RETURNING amount) "
        "INSERT INTO ledger (player_id, code, delta, balance_after, source, reason, created_at) "
        "SELECT $1::text, $2::text, x.delta, x.after, x.source, x.reason, $10::bigint FROM ("
        "SELECT 1 AS step, $5::bigint AS delta, $6::bigint AS after, 'recharge'::text AS source, "
        "''::bytea AS reason FROM upd WHERE $5::bigint > 0 "
        "UNION ALL SELECT 2, $7::bigint, u.amount, $8::text, $9::bytea FROM upd u) x ORDER BY x.step"}},
      // A server function's grant counted into the player's current minute as grants.countInWindow
      // does, and its balance row locked unless the count passed $4 (PostgreSQL, one round trip).
      // $3 the minute's start. Returns the minute's count and the row's amount and updated_at (NULL
      // when the count passed the limit or there is no balance row). The count stays written when
      // refused: the caller's transaction undoes it.
      {"grant.countAndLock",
       {"",
        "WITH cnt AS (INSERT INTO grant_windows (player_id, window_start, grants) VALUES ($1::text, $3::bigint, 1) "
        "ON CONFLICT (player_id) DO UPDATE SET grants = CASE WHEN grant_windows.window_start = excluded.window_start "
        "THEN grant_windows.grants + 1 ELSE 1 END, window_start = excluded.window_start RETURNING grants), "
        "cur AS (SELECT amount, updated_at FROM balances WHERE player_id = $1::text AND code = $2::text "
        "AND (SELECT grants FROM cnt) <= $4::bigint FOR UPDATE) "
        "SELECT (SELECT grants FROM cnt), (SELECT amount FROM cur), (SELECT updated_at FROM cur)"}},
      {"ledger.insert",
       {"INSERT INTO ledger (player_id, code, delta, balance_after, source, reason, created_at) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7)"}},
      {"ledger.forPlayer",
       {"SELECT code, delta, balance_after, source, reason, created_at FROM ledger WHERE player_id = $1 "
        "ORDER BY id DESC LIMIT $2"}},
      // Counts this grant into the player's current minute (a new minute starts again at 1) and
      // answers the minute's count; the row stays locked to the commit.
      {"grants.countInWindow",
       {"INSERT INTO grant_windows (player_id, window_start, grants) VALUES ($1, $2, 1) "
        "ON CONFLICT (player_id) DO UPDATE SET grants = CASE WHEN grant_windows.window_start = excluded.window_start "
        "THEN grant_windows.grants + 1 ELSE 1 END, window_start = excluded.window_start RETURNING grants"}},
      {"title.imports",
       {"SELECT created_at, operator, details, reason FROM admin_history WHERE command = 'reimport-seed' "
        "ORDER BY id DESC LIMIT $1"}},
      {"servers.put",
       {"INSERT INTO servers (id, address, host, version, started_at, last_seen_at, interval_ms, title_revision, ready, "
        "not_ready_reason, headline) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) ON CONFLICT (id) DO UPDATE "
        "SET address = excluded.address, last_seen_at = excluded.last_seen_at, interval_ms = excluded.interval_ms, "
        "title_revision = excluded.title_revision, ready = excluded.ready, "
        "not_ready_reason = excluded.not_ready_reason, headline = excluded.headline"}},
      {"servers.list",
       {"SELECT id, address, host, version, started_at, last_seen_at, interval_ms, title_revision, ready, "
        "not_ready_reason, headline FROM servers ORDER BY started_at, id"}},
      {"servers.drop", {"DELETE FROM servers WHERE id = $1"}},
      {"servers.forget", {"DELETE FROM servers WHERE last_seen_at < $1"}},
      {"adminHistory.insert",
       {"INSERT INTO admin_history (created_at, operator, command, details) VALUES ($1, $2, $3, $4)"}},
      {"adminHistory.latest",
       {"SELECT created_at, operator, command, details FROM admin_history ORDER BY id DESC LIMIT $1"}},
      {"refusal.insert",
       {"INSERT INTO grant_refusals (player_id, function_name, code, amount, error, created_at) "
        "VALUES ($1, $2, $3, $4, $5, $6)"}},
      {"audit.grantTotals",
       {"SELECT player_id, SUM(delta), COUNT(*) FROM ledger WHERE created_at >= $1 AND code = $2 AND delta > 0 "
        "AND source LIKE 'function:%' GROUP BY player_id HAVING SUM(delta) > $3 ORDER BY SUM(delta) DESC, player_id "
        "LIMIT $4"}},
      {"audit.refusals",
       {"SELECT player_id, function_name, code, error, COUNT(*), SUM(amount) FROM grant_refusals "
        "WHERE created_at >= $1 GROUP BY player_id, function_name, code, error "
        "ORDER BY COUNT(*) DESC, player_id, function_name, code, error LIMIT $2"}},
      {"ledger.inOrder",
       {"SELECT code, delta, balance_after FROM ledger WHERE player_id = $1 ORDER BY id"}},
      // Ledger retention (LedgerArchive): players with rows before a cut-off, a page at a time.
      {"archive.players",
       {"SELECT DISTINCT player_id FROM ledger WHERE created_at < $1 AND player_id > $2 ORDER BY player_id LIMIT $3"}},
      {"archive.rows",
       {"SELECT id, code, delta, balance_after, source, reason, created_at FROM ledger "
        "WHERE player_id = $1 AND created_at < $2 ORDER BY id"}},
      {"archive.fold", {"UPDATE ledger SET delta = $2, source = $3, reason = $4 WHERE id = $1"}},
      {"archive.drop", {"DELETE FROM ledger WHERE player_id = $1 AND code = $2 AND created_at < $3 AND id < $4"}},

      {"idempotency.find",
       {"SELECT request_hash, status, response FROM idempotency_keys WHERE player_id = $1 AND idem_key = $2 "
        "AND created_at >= $3"}},
      // A key past its retention is taken over; a live one is a conflict (a twin request kept it).
      {"idempotency.keep",
       {"INSERT INTO idempotency_keys (player_id, idem_key, request_hash, status, response, created_at) "
        "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (player_id, idem_key) DO UPDATE SET "
        "request_hash = excluded.request_hash, status = excluded.status, response = excluded.response, "
        "created_at = excluded.created_at WHERE idempotency_keys.created_at < $7"}},
      {"idempotency.purge", {"DELETE FROM idempotency_keys WHERE created_at < $1"}},

      {"inventory.insert",
       {"INSERT INTO inventory (instance_id, player_id, item_id, item_class, catalog_version, remaining_uses, "
        "unit_price, unit_currency, acquired_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)"}},
      {"inventory.countItem", {"SELECT COUNT(*) FROM inventory WHERE player_id = $1 AND item_id = $2"}},
      {"inventory.forPlayer",
       {"SELECT instance_id, item_id, item_class, catalog_version, remaining_uses, unit_price, unit_currency, "
        "acquired_at FROM inventory WHERE player_id = $1 ORDER BY acquired_at, instance_id"}},
      {"inventory.find",
       Locking("SELECT instance_id, item_id, item_class, catalog_version, remaining_uses, unit_price, unit_currency, "
               "acquired_at FROM inventory WHERE player_id = $1 AND instance_id = $2")},
      {"inventory.setUses", {"UPDATE inventory SET remaining_uses = $3 WHERE player_id = $1 AND instance_id = $2"}},
      {"inventory.delete", {"DELETE FROM inventory WHERE player_id = $1 AND instance_id = $2"}},
      {"itemledger.insert",
       {"INSERT INTO item_ledger (player_id, instance_id, item_id, uses_delta, source, created_at) "
        "VALUES ($1, $2, $3, $4, $5, $6)"}},

      {"statistic.lock",
       Locking("SELECT period_start, value, updated_at FROM statistics WHERE player_id = $1 AND name = $2")},
      {"statistic.get", {"SELECT period_start, value, updated_at FROM statistics WHERE player_id = $1 AND name = $2"}},
      {"statistic.upsert",
       {"INSERT INTO statistics (player_id, name, period_start, value, updated_at) VALUES ($1, $2, $3, $4, $5) "
        "ON CONFLICT (player_id, name) DO UPDATE SET period_start = excluded.period_start, value = excluded.value, "
        "updated_at = excluded.updated_at"}},
      {"statistic.page",
       {"SELECT s.player_id, p.display_name, p.avatar_url, s.value FROM statistics s "
        "JOIN players p ON p.id = s.player_id WHERE s.name = $1 AND s.period_start = $2 "
        "ORDER BY s.value DESC, s.updated_at ASC, s.player_id ASC LIMIT $3 OFFSET $4"}},
      {"statistic.rankOf",
       {"SELECT COUNT(*) FROM statistics WHERE name = $1 AND period_start = $2 AND (value > $3 OR (value = $3 AND "
        "(updated_at < $4 OR (updated_at = $4 AND player_id < $5))))"}},
      // The same for a statistic that ranks its lowest value first (a best time).
      // The page is cut from the index alone before the profiles are joined: a page deep in a
      // large board skips its rows without looking up their players.
      {"statistic.pageLowest",
       {"SELECT s.player_id, p.display_name, p.avatar_url, s.value FROM (SELECT player_id, value, updated_at "
        "FROM statistics WHERE name = $1 AND period_start = $2 ORDER BY value ASC, updated_at ASC, player_id ASC "
        "LIMIT $3 OFFSET $4) s JOIN players p ON p.id = s.player_id "
        "ORDER BY s.value ASC, s.updated_at ASC, s.player_id ASC"}},
      // A row comparison in the index's own order: one range of the index, not a filter over the day.
      {"statistic.rankOfLowest",
       {"SELECT COUNT(*) FROM statistics WHERE name = $1 AND period_start = $2 AND "
        "(value, updated_at, player_id) < ($3, $4, $5)"}},

      {"daily.seed.add", {"INSERT INTO daily_seeds (day, seed) VALUES ($1, $2) ON CONFLICT (day) DO NOTHING"}},
      {"daily.seed.get", {"SELECT seed FROM daily_seeds WHERE day = $1"}},
      {"daily.result.lock",
       Locking("SELECT best_ms, best_attempts, finishes FROM daily_results WHERE player_id = $1 AND day = $2")},
      {"daily.result.get", {"SELECT best_ms, best_attempts, finishes FROM daily_results WHERE player_id = $1 AND day = $2"}},
      {"daily.result.put",
       {"INSERT INTO daily_results (player_id, day, best_ms, best_attempts, finishes, updated_at) "
        "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (player_id, day) DO UPDATE SET best_ms = excluded.best_ms, "
        "best_attempts = excluded.best_attempts, finishes = excluded.finishes, updated_at = excluded.updated_at"}},

      // Operator accounts and console sessions (the console's own, apart from players').
      {"operator.insert",
       {"INSERT INTO operators (name, role, password_hash, created_at, updated_at) VALUES ($1, $2, $3, $4, $4) "
        "ON CONFLICT DO NOTHING"}},
      {"operator.find", {"SELECT name, role, password_hash FROM operators WHERE name = $1"}},
      {"operator.list", {"SELECT name, role, created_at, updated_at FROM operators ORDER BY name"}},
      {"operator.delete", {"DELETE FROM operators WHERE name = $1"}},
      {"operator.setRole", {"UPDATE operators SET role = $2, updated_at = $3 WHERE name = $1"}},
      {"operatorSession.insert",
       {"INSERT INTO operator_sessions (token_hash, operator, created_at, last_seen_at) VALUES ($1, $2, $3, $3)"}},
      {"operatorSession.find",
       {"SELECT s.operator, o.role, s.created_at, s.last_seen_at FROM operator_sessions s "
        "JOIN operators o ON o.name = s.operator WHERE s.token_hash = $1"}},
      {"operatorSession.touch", {"UPDATE operator_sessions SET last_seen_at = $2 WHERE token_hash = $1"}},
      {"operatorSession.delete", {"DELETE FROM operator_sessions WHERE token_hash = $1"}},
      {"operatorSession.deleteFor", {"DELETE FROM operator_sessions WHERE operator = $1"}},
      {"operatorSession.purge", {"DELETE FROM operator_sessions WHERE created_at < $1 OR last_seen_at < $2"}},

      // A player's sign-ins and refused passwords, kept a month for the console.
      {"signIn.insert",
       {"INSERT INTO sign_ins (player_id, kind, address, outcome, created_at) VALUES ($1, $2, $3, $4, $5)"}},
      {"signIn.purgeOld", {"DELETE FROM sign_ins WHERE player_id = $1 AND created_at < $2"}},
      {"signIn.forPlayer",
       {"SELECT kind, address, outcome, created_at FROM sign_ins WHERE player_id = $1 ORDER BY id DESC LIMIT $2"}},

      // The console's player search: by id, by a credential (device, custom id, e-mail), or by a
      // part of the display name ($1 a LIKE pattern with \ escaping).
      {"console.playerById",
       {"SELECT id, display_name, created_at, last_login_at FROM players WHERE id = $1"}},
      {"console.playersByCredential",
       {"SELECT p.id, p.display_name, p.created_at, p.last_login_at, c.kind FROM credentials c "
        "JOIN players p ON p.id = c.player_id WHERE c.credential = $1 AND c.kind IN ('device', 'custom', 'email') "
        "ORDER BY p.id LIMIT $2"}},
      {"console.playersByName",
       {"SELECT id, display_name, created_at, last_login_at FROM players "
        "WHERE LOWER(display_name) LIKE $1 ESCAPE '\\' ORDER BY display_name, id LIMIT $2 OFFSET $3"}},
      // A page of the ledger, newest first, from before row $2 (0: the newest); '' for no filter.
      {"console.ledgerPage",
       {"SELECT id, code, delta, balance_after, source, reason, created_at FROM ledger WHERE player_id = $1 "
        "AND (CAST($2 AS BIGINT) = 0 OR id < CAST($2 AS BIGINT)) AND ($3 = '' OR code = $3) "
        "AND ($4 = '' OR source = $4 OR source LIKE $5 ESCAPE '\\') ORDER BY id DESC LIMIT $6"}},
      {"console.ledgerSources", {"SELECT DISTINCT source FROM ledger WHERE player_id = $1 ORDER BY source"}},
      {"console.refusalsForPlayer",
       {"SELECT function_name, code, amount, error, created_at FROM grant_refusals WHERE player_id = $1 "
        "ORDER BY id DESC LIMIT $2"}},
      {"console.refusalsLatest",
       {"SELECT r.player_id, p.display_name, r.function_name, r.code, r.amount, r.error, r.created_at "
        "FROM grant_refusals r JOIN players p ON p.id = r.player_id WHERE r.created_at >= $1 "
        "ORDER BY r.id DESC LIMIT $2"}},
      {"console.historyForPlayer",
       {"SELECT created_at, operator, command, details, reason FROM admin_history WHERE player_id = $1 "
        "ORDER BY id DESC LIMIT $2"}},
      {"console.displayNames",
       {"SELECT display_name FROM players WHERE id = $1"}},
      {"adminHistory.insertFor",
       {"INSERT INTO admin_history (created_at, operator, command, details, player_id, reason) "
        "VALUES ($1, $2, $3, $4, $5, $6)"}},

      {"upload.find", {"SELECT upload_token, expires_at FROM file_uploads WHERE entity_id = $1 AND file_name = $2"}},
      {"upload.put",
       {"INSERT INTO file_uploads (entity_id, file_name, upload_token, content, expires_at) "
        "VALUES ($1, $2, $3, NULL, $4) ON CONFLICT (entity_id, file_name) DO UPDATE SET "
        "upload_token = excluded.upload_token, content = NULL, expires_at = excluded.expires_at"}},
      {"upload.pending", {"SELECT 1 FROM file_uploads WHERE upload_token = $1 AND expires_at > $2"}},
      {"upload.setContent", {"UPDATE file_uploads SET content = $2 WHERE upload_token = $1 AND expires_at > $3"}},
      {"upload.take",
       {"DELETE FROM file_uploads WHERE entity_id = $1 AND file_name = $2 AND expires_at > $3 RETURNING content"}},
      {"upload.drop", {"DELETE FROM file_uploads WHERE entity_id = $1 AND file_name = $2"}},
      {"file.put",
       {"INSERT INTO files (entity_id, file_name, content, size, checksum, updated_at, download_token) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (entity_id, file_name) DO UPDATE SET "
        "content = excluded.content, size = excluded.size, checksum = excluded.checksum, "
        "updated_at = excluded.updated_at, download_token = excluded.download_token"}},
      {"file.list",
       {"SELECT file_name, size, checksum, updated_at, download_token FROM files WHERE entity_id = $1 "
        "ORDER BY file_name"}},
      {"file.byToken", {"SELECT content FROM files WHERE download_token = $1"}},
  };
  return statements;
}

}  // namespace

// The result points into the table itself: the caller must not free it, and it stays valid until
// static objects are destroyed at exit, so it can be kept without copying the text. Names match
// exactly, including case. Where an entry has a single text, both dialects get the same address.
// The function changes nothing and may be called from several threads at once.
const std::string* Statements::Find(std::string_view name, Dialect dialect) {
  // This has to stay a reference. A plain auto would copy the whole map on each call, and the
  // returned pointer would then dangle once that copy is destroyed on return.
  const auto& all = All();
  // The map's transparent std::less<> compares a string_view with the stored keys directly, so the
  // lookup builds no temporary std::string.
  const auto found = all.find(name);
  // A misspelt name ends here at run time, as the compiler can't check names, so callers must test
  // the pointer before reading through it.
  if (found == all.end()) return nullptr;
  // Both conditions are needed. For PostgreSQL, player.lock returns the text with FOR NO KEY
  // UPDATE, while player.get has no second text and falls through. Without the emptiness test
  // PostgreSQL would be handed an empty statement for each shared entry.
  if (dialect == Dialect::Postgres && !found->second.postgresSql.empty()) return &found->second.postgresSql;
  // Reached for SQLite whether or not a PostgreSQL form exists, and for PostgreSQL when the text
  // is shared.
  return &found->second.sql;
}

}  // namespace server
