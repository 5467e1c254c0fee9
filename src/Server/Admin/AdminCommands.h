#pragma once
// The operator's commands (pairly-server admin ...): list players, show a player's balances and
// ledger, grant or charge currency (each with its ledger row), re-import the title seed, audit
// grants, archive old ledger rows, back the database up, list their own history. They work on the
// database directly, with the same rules as the service, and may run while it serves; the ones that
// change data leave a row in the admin history.
#include <cstdint>
#include <memory>
#include <string>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/ServerConfig.h"
#include "Server/Services/Crypto.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Services/WalletService.h"
#include "Server/Storage/DbPool.h"

namespace server {

class AdminCommands {
 public:
  // Opens the database the server would use (migrating it, and seeding it when empty); a
  // missing one is an error unless `mayCreate`.
  static Result<std::unique_ptr<AdminCommands>> Open(const ServerConfig& config, bool mayCreate);
  AdminCommands(std::shared_ptr<DbPool> pool, std::shared_ptr<const Clock> clock, std::string seedDir,
                PasswordHashCost passwordCost = PasswordHashCost::Interactive());

  Result<std::string> ListPlayers(std::int64_t limit);
  Result<std::string> ShowPlayer(const std::string& playerId, std::int64_t ledgerRows);
  // `delta` > 0 grants, < 0 charges.
  Result<std::string> ChangeBalance(const std::string& playerId, const std::string& code, std::int64_t delta,
                                    const std::string& reason);
  // `reason`, when given, is kept in the admin history with the import.
  Result<std::string> ReimportSeed(const std::string& reason = {});
  // See GrantAudit.
  Result<std::string> AuditGrants(std::int64_t hours, std::int64_t limit);
  // See LedgerArchive: rows older than `days` (at least 1) go into `file`.
  Result<std::string> ArchiveLedger(std::int64_t days, const std::string& file);
  // See DatabaseBackup.
  Result<std::string> Backup(const std::string& file);
  // The latest entries of the admin history (see AdminHistory).
  Result<std::string> History(std::int64_t limit);
  // Adds a command done outside this object (a restore) to the history; a warning to show when
  // that failed, else empty.
  std::string Note(const std::string& command, const std::string& details);

  // The console's operator accounts (see OperatorAccounts); `role` is viewer, support or admin.
  Result<std::string> AddOperator(const std::string& name, const std::string& role, const std::string& password);
  Result<std::string> ListOperators();
  Result<std::string> RemoveOperator(const std::string& name);
  Result<std::string> SetOperatorRole(const std::string& name, const std::string& role);

 private:
  // The stored title configuration, read on first use.
  Result<std::shared_ptr<const TitleConfig>> StoredTitle();

  std::shared_ptr<DbPool> m_pool;
  std::shared_ptr<const Clock> m_clock;
  std::string m_seedDir;
  TitleConfigHolder m_config;
  WalletService m_wallet;
  PasswordHashCost m_passwordCost;
};

}  // namespace server
