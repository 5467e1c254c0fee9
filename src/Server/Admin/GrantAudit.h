#pragma once
// The operator's audit of server-function grants (pairly-server admin audit): over a window of
// recent hours, the players whose grants of a currency add up to more than the title's audit
// total for it, and the grants that were refused (too large, or too many a minute), by player.
// Everything printed has its control characters escaped.
#include <cstdint>
#include <string>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Seed/TitleConfig.h"
#include "Server/Storage/DbPool.h"

namespace server {

class GrantAudit {
 public:
  GrantAudit(DbPool& pool, const Clock& clock) : m_pool(pool), m_clock(clock) {}
  // At most `limit` lines in each of the two lists.
  Result<std::string> Report(const TitleConfig& config, std::int64_t hours, std::int64_t limit) const;

 private:
  DbPool& m_pool;
  const Clock& m_clock;
};

}  // namespace server
