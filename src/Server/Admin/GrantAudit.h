#pragma once
// The operator's audit of server-function grants (pairly-server admin audit, and the console's
// Audit page): over a window of recent hours, the players whose grants of a currency add up to
// more than the title's audit total for it, and the grants that were refused (too large, or too
// many a minute), by player. Everything printed has its control characters escaped.
#include <cstdint>
#include <string>
#include <vector>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Seed/TitleConfig.h"
#include "Server/Storage/DbPool.h"

namespace server {

struct GrantFindings {
  struct Total {
    std::string playerId;
    std::string code;
    std::int64_t granted = 0;
    std::int64_t grants = 0;
    std::int64_t auditTotal = 0;  // the title's total it went over
  };
  struct Refused {
    std::string playerId;
    std::string function;
    std::string code;
    std::string error;
    std::int64_t times = 0;
    std::int64_t asked = 0;  // the amounts refused, added up
  };
  std::int64_t sinceMs = 0;
  std::vector<Total> totals;
  std::vector<Refused> refused;
};

class GrantAudit {
 public:
  GrantAudit(DbPool& pool, const Clock& clock) : m_pool(pool), m_clock(clock) {}
  // At most `limit` entries in each of the two lists (totals: per currency).
  Result<GrantFindings> Find(const TitleConfig& config, std::int64_t hours, std::int64_t limit) const;
  Result<std::string> Report(const TitleConfig& config, std::int64_t hours, std::int64_t limit) const;

 private:
  DbPool& m_pool;
  const Clock& m_clock;
};

}  // namespace server
