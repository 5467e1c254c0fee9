#pragma once
// Virtual-currency balances. Every change runs inside the caller's transaction, locks the
// balance row (creating it at zero for a currency the account did not have), applies any recharge that has built up, refuses to go below zero (1059) or above
// the 32-bit range the game reads, and appends a ledger row with the balance after it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Seed/TitleConfig.h"
#include "Server/Storage/DbConnection.h"

namespace server {

struct RechargeState {
  std::int64_t secondsToRecharge = 0;
  std::int64_t rechargeTimeMs = 0;  // when the next unit arrives
  std::int64_t max = 0;
};

struct Balance {
  std::string code;
  std::int64_t amount = 0;
  std::optional<RechargeState> recharge;  // only while a recharging currency is below its maximum
};

struct BalanceChange {
  std::string playerId;
  std::string code;
  std::int64_t delta = 0;
  std::string source;  // what changed it: "function:giftGold", "purchase", "admin", ...
  std::string reason;  // the caller's own label, may be empty
};

// A grant a server function asked for and was refused, kept for the operator's audit.
struct GrantRefusal {
  std::string playerId;
  std::string function;
  std::string code;
  std::int64_t amount = 0;
  std::string error;  // the error's name: "GrantTooLarge", "GrantRateLimited"
};

class WalletService {
 public:
  static constexpr std::int64_t kMaxBalance = 2'147'483'647;

  explicit WalletService(const Clock& clock) : m_clock(clock) {}

  // The configured initial deposits of a new account.
  Status OpenAccount(DbConnection& db, const TitleConfig& config, const std::string& playerId) const;
  Result<std::vector<Balance>> Balances(DbConnection& db, const TitleConfig& config, const std::string& playerId) const;
  // Returns the balance after the change: the row is read under its lock, recharged by
  // RechargeRule and written back with its ledger rows (on PostgreSQL in one statement).
  Result<std::int64_t> Change(DbConnection& db, const TitleConfig& config, const BalanceChange& change) const;
  // Counts one more server-function grant to the player in the current minute of the clock and
  // returns the minute's count with it. The player's count stays locked to the commit, so grants
  // at once are counted one after the other; a grant whose transaction rolls back is not counted.
  Result<std::int64_t> CountFunctionGrant(DbConnection& db, const std::string& playerId) const;
  // A server function's grant: counted (as CountFunctionGrant does) and refused (4043) once the
  // player had `perMinute` of them this minute, else changed as Change does; on PostgreSQL the count
  // and the row's lock are one statement. A refusal leaves its count written: the caller's
  // transaction must undo it.
  Result<std::int64_t> FunctionGrant(DbConnection& db, const TitleConfig& config, const BalanceChange& change,
                                     std::int64_t perMinute) const;
  // Whole seconds until the minute CountFunctionGrant counts in ends (a refused grant's Retry-After).
  std::int64_t SecondsToNextGrantMinute() const { return (60'000 - m_clock.NowMs() % 60'000 + 999) / 1000; }
  Status RecordRefusal(DbConnection& db, const GrantRefusal& refusal) const;

 private:
  // The balance after, or nothing when the player has no balance row for the currency.
  Result<std::optional<std::int64_t>> ChangeRow(DbConnection& db, const CurrencyDef& currency,
                                                const BalanceChange& change, std::int64_t now) const;
  // The change applied to a row already locked, holding `stored` as of `storedAtMs`.
  Result<std::int64_t> ChangeLocked(DbConnection& db, const CurrencyDef& currency, const BalanceChange& change,
                                    std::int64_t now, std::int64_t stored, std::int64_t storedAtMs) const;

  const Clock& m_clock;
};

}  // namespace server
