#include "Server/Console/ConsoleSessions.h"

#include "Server/Console/OperatorAccounts.h"
#include "Server/Services/Crypto.h"

namespace server {

namespace {

// The last-seen time is written at most this often, so reading pages does not write on every request.
constexpr std::int64_t kTouchEveryMs = 60'000;

ApiError NotSignedIn() {
  return ApiError::Make(ErrorCode::NotSignedIn, "Sign in to the console first.", "session");
}

ApiError WrongPassword() {
  return ApiError::Make(ErrorCode::InvalidEmailOrPassword, "The name or the password is not right.", "password");
}

}  // namespace

ConsoleSessions::ConsoleSessions(DbPool& pool, const Clock& clock, const ConsoleSettings& settings,
                                 PasswordHashCost cost, PasswordLimits limits)
    : m_pool(pool), m_clock(clock), m_settings(settings), m_passwords(clock, cost, limits) {}

std::string ConsoleSessions::CsrfFor(const std::string& token) { return Crypto::Sha256Hex("console-csrf " + token); }

bool ConsoleSessions::SameToken(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

Result<ConsoleSession> ConsoleSessions::SignIn(const std::string& name, const std::string& password,
                                               const std::string& address) {
  if (auto paused = m_passwords.Paused(name, address)) return *paused;
  auto found = m_pool.Transact(TxMode::Read, [&](DbConnection& db) { return OperatorAccounts::Find(db, name); });
  if (!found) return found.error();
  if (!found.value()) {
    m_passwords.RecordFailure(name, address);
    return WrongPassword();
  }
  // The slow hash check runs outside any transaction.
  const Result<bool> right = m_passwords.Check(found.value()->passwordHash, password);
  if (!right) return right.error();
  if (!right.value()) {
    m_passwords.RecordFailure(name, address);
    return WrongPassword();
  }
  m_passwords.RecordSuccess(name, address);
  ConsoleSession session{found.value()->who, Crypto::NewToken(), {}};
  session.csrfToken = CsrfFor(session.token);
  const std::int64_t now = m_clock.NowMs();
  Status stored = m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    // Ended sessions of every operator go whenever anyone signs in: they are few.
    auto purged = db.Run("operatorSession.purge",
                         {now - m_settings.lifetimeSeconds * 1000, now - m_settings.idleSeconds * 1000});
    if (!purged) return purged.error();
    auto inserted = db.Run("operatorSession.insert", {Crypto::Sha256Hex(session.token), session.who.name, now});
    if (!inserted) return inserted.error();
    return Ok{};
  });
  if (!stored) return stored.error();
  return session;
}

Result<ConsoleSession> ConsoleSessions::Find(const std::string& token) {
  if (token.size() != 64) return NotSignedIn();
  const std::string hash = Crypto::Sha256Hex(token);
  const std::int64_t now = m_clock.NowMs();
  auto found = m_pool.Transact(TxMode::Read, [&](DbConnection& db) { return db.Run("operatorSession.find", {hash}); });
  if (!found) return found.error();
  if (found->empty()) return NotSignedIn();
  const DbRow& row = found->front();
  const std::int64_t createdAt = row.Int(2);
  const std::int64_t lastSeen = row.Int(3);
  if (now - createdAt >= m_settings.lifetimeSeconds * 1000 || now - lastSeen >= m_settings.idleSeconds * 1000) {
    (void)SignOut(token);
    return ApiError::Make(ErrorCode::SessionExpired, "The console session has ended; sign in again.", "session");
  }
  ConsoleSession session{{row.Text(0), ParseRole(row.Text(1)).value_or(OperatorRole::Viewer)}, token, CsrfFor(token)};
  if (now - lastSeen >= kTouchEveryMs) {
    auto touched =
        m_pool.Transact(TxMode::Write, [&](DbConnection& db) { return db.Run("operatorSession.touch", {hash, now}); });
    if (!touched) return touched.error();
  }
  return session;
}

Status ConsoleSessions::SignOut(const std::string& token) {
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    auto deleted = db.Run("operatorSession.delete", {Crypto::Sha256Hex(token)});
    if (!deleted) return deleted.error();
    return Ok{};
  });
}

}  // namespace server
