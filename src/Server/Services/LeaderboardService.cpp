#include "Server/Services/LeaderboardService.h"

#include <chrono>

#include "Server/TimeText.h"

namespace server {

namespace {

constexpr std::int64_t kHourMs = 3'600'000;
constexpr std::int64_t kDayMs = 24 * kHourMs;

// Rounds down for negative values too, where % alone would round towards zero: for -1 and step 10
// the remainder becomes 9 and the result is -10. The step must be positive.
std::int64_t FloorTo(std::int64_t value, std::int64_t step) { return value - ((value % step) + step) % step; }

// Months differ in length, so this goes through the calendar. Adding months to a year_month
// carries over the year: one month ahead of December 2024 is January 2025.
std::int64_t MonthStart(std::int64_t nowMs, int monthsAhead) {
  using namespace std::chrono;
  const year_month_day date{sys_days{days{FloorTo(nowMs, kDayMs) / kDayMs}}};
  const year_month first = date.year() / date.month() + months{monthsAhead};
  return sys_days{first / day{1}}.time_since_epoch().count() * kDayMs;
}

ApiError UnknownStatistic(const std::string& name) {
  return ApiError::Make(ErrorCode::StatisticNotFound, "There is no statistic " + name + ".", "StatisticName");
}

}  // namespace

std::int64_t LeaderboardService::PeriodStart(ResetFrequency reset, std::int64_t nowMs) {
  switch (reset) {
    case ResetFrequency::Never: return 0;
    case ResetFrequency::Hour: return FloorTo(nowMs, kHourMs);
    case ResetFrequency::Day: return FloorTo(nowMs, kDayMs);
    // Day 0 was a Thursday, so time is shifted by 4 days, floored to a week and shifted back. For
    // day 10, a Sunday, 10 - 4 = 6 floors to 0 and gives day 4, the Monday before.
    case ResetFrequency::Week: return FloorTo(nowMs - 4 * kDayMs, 7 * kDayMs) + 4 * kDayMs;  // 1970-01-05 was a Monday
    case ResetFrequency::Month: return MonthStart(nowMs, 0);
  }
  return 0;
}

// Fixed-length periods add their length to the start, while a month has to ask the calendar. Rows
// turns the 0 of a statistic that does not reset into a JSON null.
std::int64_t LeaderboardService::NextReset(ResetFrequency reset, std::int64_t nowMs) {
  switch (reset) {
    case ResetFrequency::Never: return 0;
    case ResetFrequency::Hour: return PeriodStart(reset, nowMs) + kHourMs;
    case ResetFrequency::Day: return PeriodStart(reset, nowMs) + kDayMs;
    case ResetFrequency::Week: return PeriodStart(reset, nowMs) + 7 * kDayMs;
    case ResetFrequency::Month: return MonthStart(nowMs, 1);
  }
  return 0;
}

Status LeaderboardService::Update(const std::string& playerId, const std::vector<StatisticUpdate>& updates) {
  const auto config = m_config.Get();
  for (const StatisticUpdate& update : updates) {
    const StatisticDef* def = config->Statistic(update.name);
    if (def == nullptr) return UnknownStatistic(update.name);
    if (def->serverOnly) {
      return ApiError::Make(ErrorCode::StatisticServerOnly,
                            "The statistic " + update.name + " is written by the service only.", "StatisticName");
    }
  }
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    const std::int64_t now = m_clock.NowMs();
    for (const StatisticUpdate& update : updates) {
      const StatisticDef& def = *config->Statistic(update.name);
      if (auto recorded = Record(db, playerId, def, PeriodStart(def.reset, now), update.value); !recorded) {
        return recorded.error();
      }
    }
    return Ok{};
  });
}

Status LeaderboardService::Record(DbConnection& db, const std::string& playerId, const StatisticDef& def,
                                  std::int64_t period, std::int64_t value) {
  auto rows = db.Run("statistic.lock", {playerId, def.name});
  if (!rows) return rows.error();
  if (!rows->empty() && rows->front().Int(0) > period) return Ok{};  // a later period already counts
  if (!rows->empty() && rows->front().Int(0) == period) {
    const std::int64_t old = rows->front().Int(1);
    switch (def.aggregation) {
      case Aggregation::Last: break;
      case Aggregation::Max: value = std::max(old, value); break;
      case Aggregation::Min: value = std::min(old, value); break;
      case Aggregation::Sum: value = std::clamp<std::int64_t>(old + value, INT32_MIN, INT32_MAX); break;
    }
    // An unchanged value keeps its time, so an earlier holder of a tie stays ahead.
    if (value == old) return Ok{};
  }
  auto stored = db.Run("statistic.upsert", {playerId, def.name, period, value, m_clock.NowMs()});
  if (!stored) return stored.error();
  return Ok{};
}

Result<std::optional<std::int64_t>> LeaderboardService::PositionOf(DbConnection& db, const std::string& playerId,
                                                                   const StatisticDef& def, std::int64_t period) {
  auto mine = db.Run("statistic.get", {playerId, def.name});
  if (!mine) return mine.error();
  if (mine->empty() || mine->front().Int(0) != period) return std::optional<std::int64_t>();
  auto ahead = db.Run(def.LowestFirst() ? "statistic.rankOfLowest" : "statistic.rankOf",
                      {def.name, period, mine->front().Int(1), mine->front().Int(2), playerId});
  if (!ahead) return ahead.error();
  return std::optional<std::int64_t>(ahead->front().Int(0));
}

Result<nlohmann::json> LeaderboardService::Rows(DbConnection& db, const StatisticDef& def, std::int64_t start,
                                                std::int64_t count) {
  const std::int64_t now = m_clock.NowMs();
  auto rows = db.Run(def.LowestFirst() ? "statistic.pageLowest" : "statistic.page",
                     {def.name, PeriodStart(def.reset, now), count, start});
  if (!rows) return rows.error();
  nlohmann::json board = nlohmann::json::array();
  std::int64_t position = start;
  for (const DbRow& row : rows->rows) {
    const nlohmann::json name = row.IsNull(1) ? nlohmann::json() : nlohmann::json(row.Text(1));
    const nlohmann::json avatar = row.IsNull(2) ? nlohmann::json() : nlohmann::json(row.Text(2));
    board.push_back({{"PlayerId", row.Text(0)},
                     {"DisplayName", name},
                     {"Position", position++},
                     {"StatValue", row.Int(3)},
                     {"Profile", {{"PlayerId", row.Text(0)}, {"DisplayName", name}, {"AvatarUrl", avatar}}}});
  }
  nlohmann::json reply = {{"Leaderboard", board}, {"StatisticName", def.name}};
  const std::int64_t next = NextReset(def.reset, now);
  reply["NextReset"] = next > 0 ? nlohmann::json(TimeText::Format(next)) : nlohmann::json();
  return reply;
}

Result<nlohmann::json> LeaderboardService::FromPosition(const std::string& name, std::int64_t start,
                                                        std::int64_t count) {
  const auto config = m_config.Get();
  const StatisticDef* def = config->Statistic(name);
  if (def == nullptr) return UnknownStatistic(name);
  return m_pool.Transact(TxMode::Read, [&](DbConnection& db) { return Rows(db, *def, start, count); });
}

Result<nlohmann::json> LeaderboardService::AroundPlayer(const std::string& playerId, const std::string& name,
                                                        std::int64_t count) {
  const auto config = m_config.Get();
  const StatisticDef* def = config->Statistic(name);
  if (def == nullptr) return UnknownStatistic(name);
  return m_pool.Transact(TxMode::Read, [&](DbConnection& db) -> Result<nlohmann::json> {
    auto rank = PositionOf(db, playerId, *def, PeriodStart(def->reset, m_clock.NowMs()));
    if (!rank) return rank.error();
    if (!rank->has_value()) return Rows(db, *def, 0, 0);  // no score this period
    return Rows(db, *def, std::max<std::int64_t>(0, **rank - (count - 1) / 2), count);
  });
}

}  // namespace server
