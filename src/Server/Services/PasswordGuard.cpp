#include "Server/Services/PasswordGuard.h"

#include <algorithm>

namespace server {

namespace {

// Rounds up to whole seconds so that a client does not return too early: 1001 ms becomes 2
// seconds, and the minimum is 1.
ApiError TooMany(std::string why, std::int64_t waitMs) {
  ApiError error = ApiError::Make(ErrorCode::TooManyRequests, std::move(why));
  error.retryAfterSeconds = std::max<std::int64_t>(1, (waitMs + 999) / 1000);
  return error;
}

ApiError Busy() { return TooMany("The service is checking many passwords; try again in a moment.", 1000); }

}  // namespace

PasswordGuard::PasswordGuard(const Clock& clock, PasswordHashCost cost, PasswordLimits limits)
    : m_clock(clock),
      m_cost(cost),
      m_pairFailures(limits.failuresPerAccount, limits.failureWindowSeconds * 1000),
      m_addressFailures(limits.failuresPerAddress, limits.failureWindowSeconds * 1000),
      m_accountFailures(limits.failuresBeforeSlowing, limits.failureWindowSeconds * 1000),
      m_work(limits.Threads(), limits.Queue()) {}

std::optional<ApiError> PasswordGuard::Paused(const std::string& emailKey, const std::string& address) {
  const std::int64_t now = m_clock.NowMs();
  if (const std::int64_t wait = m_pairFailures.WaitMs(PairKey(emailKey, address), now); wait > 0) {
    return TooMany("Too many wrong passwords for this e-mail address; try again later.", wait);
  }
  if (const std::int64_t wait = m_addressFailures.WaitMs(address, now); wait > 0) {
    return TooMany("Too many failed sign-ins from this address; try again later.", wait);
  }
  if (const std::int64_t wait = m_accountFailures.TakeTurn(emailKey, now, 2000, 60000); wait > 0) {
    return TooMany("This e-mail address had many wrong passwords lately, so its sign-ins are slowed; try again in a "
                   "moment.",
                   wait);
  }
  return std::nullopt;
}

void PasswordGuard::RecordFailure(const std::string& emailKey, const std::string& address) {
  const std::int64_t now = m_clock.NowMs();
  m_pairFailures.RecordFailure(PairKey(emailKey, address), now);
  m_addressFailures.RecordFailure(address, now);
  m_accountFailures.RecordFailure(emailKey, now);
}

// The address and the account keep their counts: one right password must not clear a flood's
// failures, nor speed up a guesser spread over many addresses.
void PasswordGuard::RecordSuccess(const std::string& emailKey, const std::string& address) {
  m_pairFailures.Forget(PairKey(emailKey, address));
}

std::int64_t PasswordGuard::WaitMs(const std::string& emailKey) {
  const std::string suffix = ' ' + emailKey;
  const auto ofThisEmail = [&suffix](const std::string& key) { return key.ends_with(suffix); };
  return m_pairFailures.LongestWaitMs(ofThisEmail, m_clock.NowMs());
}

void PasswordGuard::Unlock(const std::string& emailKey) {
  const std::string suffix = ' ' + emailKey;
  m_pairFailures.ForgetMatching([&suffix](const std::string& key) { return key.ends_with(suffix); });
  m_accountFailures.Forget(emailKey);
}

std::string PasswordGuard::PairKey(const std::string& emailKey, const std::string& address) {
  return address + ' ' + emailKey;  // an address has no space
}

Result<bool> PasswordGuard::Check(const std::string& hash, const std::string& password) {
  // A refused submission is answered at once instead of waiting for room. The lambda captures by
  // reference, which holds because get() below blocks until the worker has finished with the
  // arguments.
  auto checked = m_work.TrySubmit<bool>([&] { return Crypto::VerifyPassword(hash, password); });
  if (!checked) return Busy();
  return checked->get();
}

Result<std::string> PasswordGuard::Hash(const std::string& password) {
  auto hashed = m_work.TrySubmit<std::optional<std::string>>([&] { return Crypto::HashPassword(password, m_cost); });
  if (!hashed) return Busy();
  std::optional<std::string> hash = hashed->get();
  // An empty optional means hashing itself failed, which is kept apart from a full queue because
  // retrying later is not the remedy it suggests.
  if (!hash) return ApiError::Make(ErrorCode::InternalError, "The password could not be stored.");
  return std::move(*hash);
}

}  // namespace server
