#pragma once
// Stand-in for the platform's game-services identity: a local game-services account signs in
// with its id and secret (a new one is made when no id is given), receives a session token and
// one-time server auth codes that the backend sign-in and linking exchange, and keeps
// incremental achievements per account. The title's achievements document is the console: it
// names the achievements and their total steps, past which an account's steps do not go.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Storage/DbPool.h"

namespace server {

class GameServicesIdentity {
 public:
  static constexpr std::int64_t kCodeLifetimeMs = 5 * 60 * 1000;
  static constexpr std::int64_t kTokenLifetimeMs = 24 * 60 * 60 * 1000;

  GameServicesIdentity(DbPool& pool, const Clock& clock, const TitleConfigHolder& title)
      : m_pool(pool), m_clock(clock), m_title(title) {}

  // {AccountId, AccountSecret (new accounts only), Token, ServerAuthCode}
  Result<nlohmann::json> SignIn(const std::string& accountId, const std::string& secret, const std::string& displayName);
  Result<std::string> Authenticate(const std::string& token);
  Result<std::string> NewServerAuthCode(const std::string& accountId);
  // Inside the backend sign-in's transaction: the code works once, and only before it expires.
  Result<std::string> ConsumeServerAuthCode(DbConnection& db, const std::string& code) const;
  // {AchievementId, CurrentSteps, and for a defined achievement TotalSteps and Unlocked}. An id
  // the console does not define is refused (when it defines any).
  Result<nlohmann::json> Increment(const std::string& accountId, const std::string& achievementId, std::int64_t steps);
  // {Achievements: every defined achievement with the account's steps (0 when none yet), then
  // any other id the account holds steps of}.
  Result<nlohmann::json> Achievements(const std::string& accountId);

 private:
  Result<std::string> IssueToken(DbConnection& db, const std::string& accountId, const char* kind,
                                 std::int64_t lifetimeMs) const;

  DbPool& m_pool;
  const Clock& m_clock;
  const TitleConfigHolder& m_title;
};

}  // namespace server
