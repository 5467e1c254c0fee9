#include "Server/Services/WalletService.h"

#include <map>

#include "Server/Services/RechargeRule.h"

namespace server {

Status WalletService::OpenAccount(DbConnection& db, const TitleConfig& config, const std::string& playerId) const {
  const std::int64_t now = m_clock.NowMs();
  for (const CurrencyDef& currency : config.currencies()) {
    auto inserted = db.Run("balance.insert", {playerId, currency.code, currency.initialDeposit, now});
    if (!inserted) return inserted.error();
    // A currency without a deposit still gets its balance row, but no ledger row, as nothing was
    // added.
    if (currency.initialDeposit == 0) continue;
    auto logged = db.Run("ledger.insert", {playerId, currency.code, currency.initialDeposit, currency.initialDeposit,
                                           std::string("initial_deposit"), std::string(), now});
    if (!logged) return logged.error();
  }
  return Ok{};
}

Result<std::vector<Balance>> WalletService::Balances(DbConnection& db, const TitleConfig& config,
                                                     const std::string& playerId) const {
  auto rows = db.Run("balance.forPlayer", {playerId});
  if (!rows) return rows.error();
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> stored;
  for (const DbRow& row : rows->rows) stored[row.Text(0)] = {row.Int(1), row.Int(2)};
  const std::int64_t now = m_clock.NowMs();
  std::vector<Balance> balances;
  for (const CurrencyDef& currency : config.currencies()) {
    Balance balance{currency.code, 0, std::nullopt};
    const auto found = stored.find(currency.code);
    if (found == stored.end()) {
      balances.push_back(balance);
      continue;
    }
    const RechargeRule::Outcome value = RechargeRule::Apply(currency, found->second.first, found->second.second, now);
    balance.amount = value.amount;
    if (value.nextAtMs != 0) {
      balance.recharge = RechargeState{(value.nextAtMs - now + 999) / 1000, value.nextAtMs, currency.rechargeMax};
    }
    balances.push_back(balance);
  }
  return balances;
}

namespace {

// Expects a change already found to break one of the two limits: whatever does not fall below zero
// is reported as above the maximum. The current balance must include recharge, or the message
// would understate what the player has.
ApiError OutOfRange(const BalanceChange& change, std::int64_t current) {
  if (current + change.delta < 0) {
    return ApiError::Make(ErrorCode::InsufficientFunds,
                          "Not enough " + change.code + ": the balance is " + std::to_string(current) + " and " +
                              std::to_string(-change.delta) + " is needed.",
                          change.code);
  }
  return ApiError::Make(ErrorCode::BalanceLimitReached,
                        "The " + change.code + " balance cannot go above " +
                            std::to_string(WalletService::kMaxBalance) + ".",
                        change.code);
}

}  // namespace

Result<std::int64_t> WalletService::Change(DbConnection& db, const TitleConfig& config,
                                           const BalanceChange& change) const {
  const CurrencyDef* currency = config.Currency(change.code);
  if (currency == nullptr) {
    return ApiError::Make(ErrorCode::UnknownCurrency, "There is no currency " + change.code + ".", "currency");
  }
  const std::int64_t now = m_clock.NowMs();
  // Most balance rows exist; one for a currency added to the title after the account was made
  // is created at zero on its first change.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto changed = ChangeRow(db, *currency, change, now);
    if (!changed) return changed.error();
    if (changed.value()) return *changed.value();
    if (attempt > 0) break;
    auto made = db.Run("balance.insertMissing", {change.playerId, change.code, std::int64_t{0}, now});
    if (!made) return made.error();
  }
  return ApiError::Make(ErrorCode::AccountNotFound, "The player does not exist.");
}

Result<std::optional<std::int64_t>> WalletService::ChangeRow(DbConnection& db, const CurrencyDef& currency,
                                                              const BalanceChange& change, std::int64_t now) const {
  auto rows = db.Run("balance.lock", {change.playerId, change.code});
  if (!rows) return rows.error();
  if (rows->empty()) return std::optional<std::int64_t>();
  auto changed = ChangeLocked(db, currency, change, now, rows->front().Int(0), rows->front().Int(1));
  if (!changed) return changed.error();
  return std::optional<std::int64_t>(changed.value());
}

Result<std::int64_t> WalletService::ChangeLocked(DbConnection& db, const CurrencyDef& currency,
                                                 const BalanceChange& change, std::int64_t now, std::int64_t stored,
                                                 std::int64_t storedAtMs) const {
  const RechargeRule::Outcome current = RechargeRule::Apply(currency, stored, storedAtMs, now);
  const std::int64_t after = current.amount + change.delta;
  if (after < 0 || after > kMaxBalance) return OutOfRange(change, current.amount);
  if (db.dialect() == Dialect::Postgres) {
    // The update and both ledger rows in one round trip, while the row's lock is held.
    auto written = db.Run("balance.write", {change.playerId, change.code, after, current.updatedAtMs, current.added,
                                            current.amount, change.delta, change.source, change.reason, now});
    if (!written) return written.error();
    return after;
  }
  if (current.added > 0) {
    auto logged = db.Run("ledger.insert", {change.playerId, change.code, current.added, current.amount,
                                           std::string("recharge"), std::string(), now});
    if (!logged) return logged.error();
  }
  auto updated = db.Run("balance.update", {change.playerId, change.code, after, current.updatedAtMs});
  if (!updated) return updated.error();
  auto logged =
      db.Run("ledger.insert", {change.playerId, change.code, change.delta, after, change.source, change.reason, now});
  if (!logged) return logged.error();
  return after;
}

Result<std::int64_t> WalletService::CountFunctionGrant(DbConnection& db, const std::string& playerId) const {
  constexpr std::int64_t kMinuteMs = 60'000;
  const std::int64_t now = m_clock.NowMs();
  // Rounds down to the start of the clock minute: 125,000 becomes 120,000. The window is fixed,
  // not sliding, so grants just before and just after a minute boundary are counted separately.
  auto rows = db.Run("grants.countInWindow", {playerId, now - now % kMinuteMs});
  if (!rows) return rows.error();
  return rows->front().Int(0);
}

Result<std::int64_t> WalletService::FunctionGrant(DbConnection& db, const TitleConfig& config,
                                                  const BalanceChange& change, std::int64_t perMinute) const {
  const auto limited = [this, perMinute] {
    ApiError error = ApiError::Make(ErrorCode::GrantRateLimited,
                                    "Too many grants: a player receives at most " + std::to_string(perMinute) +
                                        " a minute. Try again later.",
                                    "FunctionName");
    error.retryAfterSeconds = SecondsToNextGrantMinute();
    return error;
  };
  const CurrencyDef* currency = config.Currency(change.code);
  if (db.dialect() != Dialect::Postgres || currency == nullptr) {
    auto counted = CountFunctionGrant(db, change.playerId);
    if (!counted) return counted.error();
    if (counted.value() > perMinute) return limited();
    return Change(db, config, change);
  }
  // The count and the row's lock in one round trip: a busy wallet's grants queue behind one another
  // for each statement's time.
  constexpr std::int64_t kMinuteMs = 60'000;
  const std::int64_t now = m_clock.NowMs();
  auto rows = db.Run("grant.countAndLock", {change.playerId, change.code, now - now % kMinuteMs, perMinute});
  if (!rows) return rows.error();
  const DbRow& row = rows->front();
  if (row.Int(0) > perMinute) return limited();
  if (row.IsNull(1)) return Change(db, config, change);  // no balance row yet: Change makes it (counted already)
  return ChangeLocked(db, *currency, change, now, row.Int(1), row.Int(2));
}

Status WalletService::RecordRefusal(DbConnection& db, const GrantRefusal& refusal) const {
  auto stored = db.Run("refusal.insert", {refusal.playerId, refusal.function, refusal.code, refusal.amount,
                                          refusal.error, m_clock.NowMs()});
  if (!stored) return stored.error();
  return Ok{};
}

}  // namespace server
