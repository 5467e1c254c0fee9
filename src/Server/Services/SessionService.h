#pragma once
// Session tickets: 256 random bits handed to the client once, stored only as a SHA-256 hash with
// an expiry. A ticket is what decides whose data a request touches. Checked tickets are kept in
// memory until they expire (SessionCache), so most requests do not read the database for it.
#include <cstdint>
#include <string>

#include "Server/Clock.h"
#include "Server/Http/Caller.h"
#include "Server/Result.h"
#include "Server/Services/SessionCache.h"
#include "Server/Storage/DbPool.h"

namespace server {

class SessionService {
 public:
  SessionService(DbPool& pool, const Clock& clock, std::int64_t lifetimeSeconds)
      : m_pool(pool), m_clock(clock), m_lifetimeMs(lifetimeSeconds * 1000) {}

  struct Issued {
    std::string ticket;
    std::int64_t expiresAtMs;
  };
  // Inside the sign-in's transaction; also drops the player's expired tickets.
  Result<Issued> Issue(DbConnection& db, const std::string& playerId) const;
  Result<Caller> Authenticate(const std::string& ticket) const;

 private:
  DbPool& m_pool;
  const Clock& m_clock;
  std::int64_t m_lifetimeMs;
  mutable SessionCache m_cache;
};

}  // namespace server
