/*
 * Issues tickets and resolves them back to callers. Issue writes a hashed row on the sign-in's
 * connection, and Authenticate hashes the presented ticket, tries the cache and then falls back to
 * the sessions table.
 */
#include "Server/Services/SessionService.h"

#include "Server/Services/Crypto.h"

namespace server {

Result<SessionService::Issued> SessionService::Issue(DbConnection& db, const std::string& playerId) const {
  const std::int64_t now = m_clock.NowMs();
  if (auto purged = db.Run("session.purgeExpired", {playerId, now}); !purged) return purged.error();
  Issued issued{Crypto::NewToken(), now + m_lifetimeMs};
  // The row gets the hash alone, so the plain ticket exists only in the returned value and cannot
  // be read back later.
  auto stored = db.Run("session.insert", {Crypto::Sha256Hex(issued.ticket), playerId, now, issued.expiresAtMs});
  if (!stored) return stored.error();
  return issued;
}

Result<Caller> SessionService::Authenticate(const std::string& ticket) const {
  // A wrong length is turned away before any hashing or database read.
  if (ticket.size() != 64) {
    return ApiError::Make(ErrorCode::SessionExpired, "The session ticket is not valid; sign in again.", "Authorization");
  }
  const std::string hash = Crypto::Sha256Hex(ticket);
  const std::int64_t now = m_clock.NowMs();
  if (auto known = m_cache.Find(hash, now)) return std::move(*known);
  auto rows = m_pool.Transact(TxMode::Read, [&](DbConnection& db) { return db.Run("session.find", {hash}); });
  if (!rows) return rows.error();
  if (rows->empty() || rows->front().Int(2) <= now) {
    return ApiError::Make(ErrorCode::SessionExpired, "The session ticket is not valid or has expired; sign in again.",
                          "Authorization");
  }
  Caller caller{rows->front().Text(0), rows->front().Text(1)};
  // Reached only by live tickets; unknown or expired ones are not cached and read the database
  // again next time.
  m_cache.Put(hash, caller, rows->front().Int(2), now);
  return caller;
}

}  // namespace server
