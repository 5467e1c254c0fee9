#include "Server/Admin/AdminCommands.h"

#include <sstream>

#include "Server/Admin/AdminHistory.h"
#include "Server/Admin/DatabaseBackup.h"
#include "Server/Admin/GrantAudit.h"
#include "Server/Admin/LedgerArchive.h"
#include "Server/Console/OperatorAccounts.h"
#include "Server/Seed/SeedImporter.h"
#include "Server/Services/Crypto.h"
#include "Server/Storage/DataFiles.h"
#include "Server/Storage/Schema.h"
#include "Server/SystemClock.h"
#include "Server/TimeText.h"
#include "Server/Utf8Text.h"

namespace server {

namespace {

// Every text from the database or the command line goes through here before the terminal shows
// it: a stored newline or escape sequence must not forge a row or rewrite the screen.
std::string Shown(const std::string& text) { return Utf8Text::Escape(text); }

}  // namespace

Result<std::unique_ptr<AdminCommands>> AdminCommands::Open(const ServerConfig& config, bool mayCreate) {
  if (!Crypto::Init()) return ApiError::Make(ErrorCode::InternalError, "The cryptography library cannot start.");
  if (Status prepared = DataFiles::Prepare(config, mayCreate); !prepared) return prepared.error();
  auto database = OpenDatabase(config.DatabaseUrl(), config.durability, config.databasePassword, config.dbTimeouts);
  if (!database) return database.error();
  auto pool = std::make_shared<DbPool>(std::shared_ptr<Database>(std::move(database.value())), 1);
  if (Status migrated = Schema::Migrate(*pool); !migrated) return migrated.error();
  auto seeded = SeedImporter::ImportIfEmpty(*pool, config.seedDir);
  if (!seeded) return seeded.error();
  std::shared_ptr<const Clock> clock = config.clock ? config.clock : std::make_shared<SystemClock>();
  // The stored title is read by the commands that use it, so a broken one can still be replaced.
  return std::make_unique<AdminCommands>(pool, clock, config.seedDir, config.passwordCost);
}

// A negative revision means that nothing has been loaded yet. After a successful load the cached
// title is returned without another read, and a failed load is tried again on the next call.
Result<std::shared_ptr<const TitleConfig>> AdminCommands::StoredTitle() {
  if (m_config.revision() < 0) {
    if (Status loaded = m_config.Reload(*m_pool); !loaded) return loaded.error();
  }
  return m_config.Get();
}

AdminCommands::AdminCommands(std::shared_ptr<DbPool> pool, std::shared_ptr<const Clock> clock, std::string seedDir,
                             PasswordHashCost passwordCost)
    : m_pool(std::move(pool)),
      m_clock(std::move(clock)),
      m_seedDir(std::move(seedDir)),
      m_wallet(*m_clock),
      m_passwordCost(passwordCost) {}

Result<std::string> AdminCommands::ListPlayers(std::int64_t limit) {
  auto rows = m_pool->Transact(TxMode::Read, [&](DbConnection& db) { return db.Run("player.list", {limit}); });
  if (!rows) return rows.error();
  std::ostringstream out;
  out << "player id         created                   last sign-in              display name\n";
  // The columns are not in print order: 0 is the id, 1 the display name, which may be null and
  // then prints as "-", 2 the creation time and 3 the last sign-in.
  for (const DbRow& row : rows->rows) {
    out << Shown(row.Text(0)) << "  " << TimeText::Format(row.Int(2)) << "  " << TimeText::Format(row.Int(3)) << "  "
        << (row.IsNull(1) ? "-" : Shown(row.Text(1))) << "\n";
  }
  out << rows->rows.size() << " player(s)\n";
  return out.str();
}

Result<std::string> AdminCommands::ShowPlayer(const std::string& playerId, std::int64_t ledgerRows) {
  // Loaded before the transaction starts, because a first load goes to the pool itself.
  auto stored = StoredTitle();
  if (!stored) return stored.error();
  const auto config = stored.value();
  return m_pool->Transact(TxMode::Read, [&](DbConnection& db) -> Result<std::string> {
    auto player = db.Run("player.get", {playerId});
    if (!player) return player.error();
    // Without this check an unknown id would not be told apart from a player who has no ledger
    // rows.
    if (player->empty()) return ApiError::Make(ErrorCode::AccountNotFound, "There is no player " + playerId + ".");
    auto balances = m_wallet.Balances(db, *config, playerId);
    if (!balances) return balances.error();
    auto ledger = db.Run("ledger.forPlayer", {playerId, ledgerRows});
    if (!ledger) return ledger.error();
    std::ostringstream out;
    out << "player " << Shown(playerId) << " (display name "
        << (player->front().IsNull(4) ? "-" : Shown(player->front().Text(4))) << ")\nbalances:\n";
    for (const Balance& balance : *balances) {
      out << "  " << Shown(balance.code) << " " << balance.amount;
      if (balance.recharge) out << " (next +1 in " << balance.recharge->secondsToRecharge << " s)";
      out << "\n";
    }
    out << "ledger (newest first):\n";
    for (const DbRow& row : ledger->rows) {
      // Only the plus sign is added by hand, as a negative number brings its own. A grant of 50
      // that leaves 150 prints "+50 -> 150", a charge of 30 after it "-30 -> 120".
      out << "  " << TimeText::Format(row.Int(5)) << "  " << Shown(row.Text(0)) << " " << (row.Int(1) >= 0 ? "+" : "")
          << row.Int(1) << " -> " << row.Int(2) << "  " << Shown(row.Text(3))
          << (row.Text(4).empty() ? "" : " (" + Shown(row.Text(4)) + ")") << "\n";
    }
    return out.str();
  });
}

Result<std::string> AdminCommands::ChangeBalance(const std::string& playerId, const std::string& code,
                                                 std::int64_t delta, const std::string& reason) {
  if (delta == 0) return ApiError::Make(ErrorCode::InvalidAmount, "The amount must not be zero.", "amount");
  auto stored = StoredTitle();
  if (!stored) return stored.error();
  const auto config = stored.value();
  auto balance = m_pool->Transact(TxMode::Write, [&](DbConnection& db) -> Result<std::int64_t> {
    auto player = db.Run("player.get", {playerId});
    if (!player) return player.error();
    if (player->empty()) return ApiError::Make(ErrorCode::AccountNotFound, "There is no player " + playerId + ".");
    auto changed = m_wallet.Change(db, *config, {playerId, code, delta, "admin", reason});
    if (!changed) return changed;
    const std::string what = playerId + " " + code + " " + (delta > 0 ? "+" : "") + std::to_string(delta) + " -> " +
                             std::to_string(changed.value()) + (reason.empty() ? "" : " (" + reason + ")");
    const TrailEntry entry{{}, delta > 0 ? "grant" : "charge", what, playerId, reason};
    if (Status noted = AdminHistory::Record(db, *m_clock, entry); !noted) {
      return noted.error();
    }
    return changed;
  });
  if (!balance) return balance.error();
  return Shown(playerId) + " " + Shown(code) + " is now " + std::to_string(balance.value()) + "\n";
}

Result<std::string> AdminCommands::ReimportSeed(const std::string& reason) {
  auto documents = SeedImporter::ReadFolder(m_seedDir);
  if (!documents) return documents.error();
  // The trail's row is written in the import's transaction: the two are kept or lost together.
  auto revision = SeedImporter::Replace(*m_pool, *documents, std::nullopt, [&](DbConnection& db, std::int64_t stored) {
    return AdminHistory::Record(
        db, *m_clock, TrailEntry{{}, "reimport-seed", m_seedDir + " as revision " + std::to_string(stored), {}, reason});
  });
  if (!revision) return revision.error();
  if (Status loaded = m_config.Reload(*m_pool); !loaded) return loaded.error();
  return "re-imported the title configuration from " + Shown(m_seedDir) + " (revision " +
         std::to_string(revision.value()) +
         "); running servers serve it within their --title-check-interval (5 s by default), or at once on "
         "SIGHUP\n";
}

Result<std::string> AdminCommands::AuditGrants(std::int64_t hours, std::int64_t limit) {
  auto stored = StoredTitle();
  if (!stored) return stored.error();
  return GrantAudit(*m_pool, *m_clock).Report(*stored.value(), hours, limit);
}

Result<std::string> AdminCommands::ArchiveLedger(std::int64_t days, const std::string& file) {
  // A day at least, so no row the service is writing now can fall before the cut-off.
  if (days < 1) return ApiError::Make(ErrorCode::InvalidArguments, "Keep at least one day of the ledger.", "days");
  constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
  auto archived = LedgerArchive(*m_pool).Run(m_clock->NowMs() - days * kDayMs, file);
  if (!archived) return archived;
  return archived.value() + Note("archive-ledger", "rows older than " + std::to_string(days) + " days to " + file);
}

Result<std::string> AdminCommands::History(std::int64_t limit) { return AdminHistory::Latest(*m_pool, limit); }

std::string AdminCommands::Note(const std::string& command, const std::string& details) {
  if (Status noted = AdminHistory::Record(*m_pool, *m_clock, command, details); !noted) {
    return "warning: done, but not written in the admin history: " + Shown(noted.error().message) + "\n";
  }
  return {};
}

namespace {

Result<OperatorRole> RoleArgument(const std::string& role) {
  const auto parsed = ParseRole(role);
  if (!parsed) return ApiError::Make(ErrorCode::InvalidArguments, "A role is viewer, support or admin.", "role");
  return *parsed;
}

}  // namespace

Result<std::string> AdminCommands::AddOperator(const std::string& name, const std::string& role,
                                               const std::string& password) {
  const auto parsed = RoleArgument(role);
  if (!parsed) return parsed.error();
  if (auto problem = OperatorAccounts::PasswordProblem(password)) {
    return ApiError::Make(ErrorCode::InvalidArguments, *problem, "password");
  }
  const auto hash = Crypto::HashPassword(password, m_passwordCost);
  if (!hash) return ApiError::Make(ErrorCode::InternalError, "The password could not be hashed.");
  if (Status added = OperatorAccounts(*m_pool, *m_clock).Add(name, parsed.value(), *hash); !added) {
    return added.error();
  }
  return "added operator " + Shown(name) + " (" + RoleName(parsed.value()) + ")\n";
}

Result<std::string> AdminCommands::ListOperators() {
  auto accounts = OperatorAccounts(*m_pool, *m_clock).List();
  if (!accounts) return accounts.error();
  std::ostringstream out;
  out << "operator  role  added  changed\n";
  for (const OperatorAccount& account : accounts.value()) {
    out << Shown(account.who.name) << "  " << RoleName(account.who.role) << "  " << TimeText::Format(account.createdAtMs)
        << "  " << TimeText::Format(account.updatedAtMs) << "\n";
  }
  out << accounts->size() << " operator(s)\n";
  return out.str();
}

Result<std::string> AdminCommands::RemoveOperator(const std::string& name) {
  if (Status removed = OperatorAccounts(*m_pool, *m_clock).Remove(name); !removed) return removed.error();
  return "removed operator " + Shown(name) + " and ended their console sessions\n";
}

Result<std::string> AdminCommands::SetOperatorRole(const std::string& name, const std::string& role) {
  const auto parsed = RoleArgument(role);
  if (!parsed) return parsed.error();
  if (Status changed = OperatorAccounts(*m_pool, *m_clock).SetRole(name, parsed.value()); !changed) {
    return changed.error();
  }
  return "operator " + Shown(name) + " is now " + RoleName(parsed.value()) + "\n";
}

Result<std::string> AdminCommands::Backup(const std::string& file) { return DatabaseBackup::Backup(*m_pool, file); }

}  // namespace server
