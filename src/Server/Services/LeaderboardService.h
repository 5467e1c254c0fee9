#pragma once
// Statistics and their leaderboards. A statistic with a reset frequency starts afresh at each
// period boundary (UTC hour, day, week from Monday, month): values written in an earlier period
// no longer count, and the reply tells when the next reset comes.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Storage/DbPool.h"

namespace server {

struct StatisticUpdate {
  std::string name;
  std::int64_t value = 0;
};

class LeaderboardService {
 public:
  LeaderboardService(DbPool& pool, TitleConfigHolder& config, const Clock& clock)
      : m_pool(pool), m_config(config), m_clock(clock) {}

  static std::int64_t PeriodStart(ResetFrequency reset, std::int64_t nowMs);
  // 0 for a statistic that never resets.
  static std::int64_t NextReset(ResetFrequency reset, std::int64_t nowMs);

  // A player's own updates; a statistic only the service writes is refused (4052).
  Status Update(const std::string& playerId, const std::vector<StatisticUpdate>& updates);
  // Aggregates `value` into the player's value of the period starting at `period`, inside the
  // caller's transaction: the service's own writes (a checked daily time) go through here. A
  // value of an earlier period than the one held changes nothing.
  Status Record(DbConnection& db, const std::string& playerId, const StatisticDef& def, std::int64_t period,
                std::int64_t value);
  // The player's 0-based position in the period starting at `period`; none without a value there.
  Result<std::optional<std::int64_t>> PositionOf(DbConnection& db, const std::string& playerId, const StatisticDef& def,
                                                 std::int64_t period);
  Result<nlohmann::json> FromPosition(const std::string& name, std::int64_t start, std::int64_t count);
  Result<nlohmann::json> AroundPlayer(const std::string& playerId, const std::string& name, std::int64_t count);

 private:
  Result<nlohmann::json> Rows(DbConnection& db, const StatisticDef& def, std::int64_t start, std::int64_t count);

  DbPool& m_pool;
  TitleConfigHolder& m_config;
  const Clock& m_clock;
};

}  // namespace server
