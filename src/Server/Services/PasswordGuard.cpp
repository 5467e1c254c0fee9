/*
 * Limits password work in two ways: failure counters per e-mail key and per address make callers
 * wait, and a bounded work queue caps how many hashes run at once. Check and Hash neither consult
 * nor update the counters, so the sign-in code has to call Paused first and record the outcome
 * afterwards.
 */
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
      m_emailFailures(limits.failuresPerAccount, limits.failureWindowSeconds * 1000),
      m_addressFailures(limits.failuresPerAddress, limits.failureWindowSeconds * 1000),
      m_work(limits.threads, limits.queue) {}

// The e-mail counter is looked at first, so its wait is the one reported when both apply.
std::optional<ApiError> PasswordGuard::Paused(const std::string& emailKey, const std::string& address) const {
  const std::int64_t now = m_clock.NowMs();
  if (const std::int64_t wait = m_emailFailures.WaitMs(emailKey, now); wait > 0) {
    return TooMany("Too many wrong passwords for this e-mail address; try again later.", wait);
  }
  if (const std::int64_t wait = m_addressFailures.WaitMs(address, now); wait > 0) {
    return TooMany("Too many failed sign-ins from this address; try again later.", wait);
  }
  return std::nullopt;
}

void PasswordGuard::RecordFailure(const std::string& emailKey, const std::string& address) {
  const std::int64_t now = m_clock.NowMs();
  m_emailFailures.RecordFailure(emailKey, now);
  m_addressFailures.RecordFailure(address, now);
}

// The address keeps its count: one right password must not clear a flood's failures.
void PasswordGuard::RecordSuccess(const std::string& emailKey) { m_emailFailures.Forget(emailKey); }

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
