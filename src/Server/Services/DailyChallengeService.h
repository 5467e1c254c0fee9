#pragma once
// The daily challenge: one board for every player each UTC day, dealt from a seed the service
// draws at random when the day is first asked for, and a leaderboard of the day's best times.
// A submitted result counts only once the service has replayed its taps on that day's board:
// the day is today (or the one that just ended, within a grace minute), the taps finish the
// board in the attempts claimed, and the time is no shorter than the taps could take. Each
// player keeps one best a day; the first finish of a day pays the title's reward, in the same
// transaction as the result.
//
// The title data document "DailyChallenge" sets the board and the rules:
//   {"Cards": 24, "MinMsPerTap": 200, "GraceSeconds": 60, "StatisticName": "DailyChallenge",
//    "RewardCurrency": "GD", "RewardAmount": 50}
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Services/LeaderboardService.h"
#include "Server/Services/WalletService.h"
#include "Server/Storage/DbPool.h"

namespace server {

struct DailyResult {
  std::string day;  // "2027-01-04"
  std::int64_t timeMs = 0;
  std::int64_t attempts = 0;
  std::vector<int> taps;  // board positions in the order they were turned
};

struct DailyRules {
  int cards = 24;
  std::int64_t minMsPerTap = 200;
  std::int64_t graceMs = 60'000;
  std::string statisticName = "DailyChallenge";
  std::string rewardCurrency;
  std::int64_t rewardAmount = 0;

  static DailyRules From(const TitleConfig& config);
};

class DailyChallengeService {
 public:
  DailyChallengeService(DbPool& pool, TitleConfigHolder& config, const Clock& clock, const WalletService& wallet,
                        LeaderboardService& leaderboards)
      : m_pool(pool), m_config(config), m_clock(clock), m_wallet(wallet), m_leaderboards(leaderboards) {}

  // {Day, Seed, Cards, EndsAt, SecondsLeft, StatisticName, Best: {TimeMs, Attempts} | null}
  Result<nlohmann::json> Today(const std::string& playerId);
  // {Day, TimeMs, Attempts, Best: {TimeMs, Attempts}, Improved, FirstFinish, Reward, Position}
  Result<nlohmann::json> Submit(const std::string& playerId, const DailyResult& result);

  // "2027-01-04" for the day number (days since 1970-01-01), and back; none for another text.
  static std::string DayText(std::int64_t day);
  static std::optional<std::int64_t> ParseDay(const std::string& text);

 private:
  // The day's seed, drawn and stored when the day has none yet (every process agrees on the
  // first one stored).
  Result<std::int64_t> SeedOf(DbConnection& db, std::int64_t day, bool create);

  DbPool& m_pool;
  TitleConfigHolder& m_config;
  const Clock& m_clock;
  const WalletService& m_wallet;
  LeaderboardService& m_leaderboards;
};

}  // namespace server
