#include "Server/Services/DailyChallengeService.h"

#include <chrono>
#include <cstdio>

#include "Deal/Board.h"
#include "Server/Services/Crypto.h"
#include "Server/TimeText.h"

namespace server {

namespace {

constexpr std::int64_t kDayMs = 86'400'000;
// JSON numbers above 2^53 lose digits in some readers: the seed stays below.
constexpr std::uint64_t kSeedMask = (std::uint64_t{1} << 53) - 1;

std::int64_t DayOf(std::int64_t ms) { return (ms - ((ms % kDayMs) + kDayMs) % kDayMs) / kDayMs; }

ApiError Refused(ErrorCode code, std::string message, const char* field) {
  return ApiError::Make(code, std::move(message), field);
}

nlohmann::json BestJson(const DbRows& rows) {
  if (rows.empty()) return nullptr;
  return {{"TimeMs", rows.front().Int(0)}, {"Attempts", rows.front().Int(1)}};
}

}  // namespace

DailyRules DailyRules::From(const TitleConfig& config) {
  DailyRules rules;
  const auto found = config.titleData().find("DailyChallenge");
  if (found == config.titleData().end()) return rules;
  const nlohmann::json doc = nlohmann::json::parse(found->second, nullptr, false);
  if (!doc.is_object()) return rules;
  // An odd or out-of-range size would deal a board the game cannot show: even, 4 to 40 cards.
  const int cards = doc.value("Cards", rules.cards);
  rules.cards = std::clamp(cards - cards % 2, 4, 40);
  rules.minMsPerTap = std::max<std::int64_t>(0, doc.value("MinMsPerTap", rules.minMsPerTap));
  rules.graceMs = 1000 * std::max<std::int64_t>(0, doc.value("GraceSeconds", rules.graceMs / 1000));
  rules.statisticName = doc.value("StatisticName", rules.statisticName);
  rules.rewardCurrency = doc.value("RewardCurrency", std::string());
  rules.rewardAmount = std::max<std::int64_t>(0, doc.value("RewardAmount", std::int64_t{0}));
  return rules;
}

std::string DailyChallengeService::DayText(std::int64_t day) {
  using namespace std::chrono;
  const year_month_day date{sys_days{days{day}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

std::optional<std::int64_t> DailyChallengeService::ParseDay(const std::string& text) {
  int year = 0;
  unsigned month = 0;
  unsigned dayOfMonth = 0;
  char rest = 0;
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &year, &month, &dayOfMonth, &rest) != 3) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{dayOfMonth}};
  if (!date.ok()) return std::nullopt;
  return sys_days{date}.time_since_epoch().count();
}

Result<std::int64_t> DailyChallengeService::SeedOf(DbConnection& db, std::int64_t day, bool create) {
  auto held = db.Run("daily.seed.get", {day});
  if (!held) return held.error();
  if (!held->empty()) return held->front().Int(0);
  if (!create) return ApiError::Make(ErrorCode::ChallengeDayClosed, "There was no challenge that day.", "Day");
  const std::string hex = Crypto::RandomHex(8);
  const auto drawn = static_cast<std::int64_t>(std::stoull(hex, nullptr, 16) & kSeedMask);
  if (auto added = db.Run("daily.seed.add", {day, drawn}); !added) return added.error();
  // Another process may have stored its own first: the stored one is the day's.
  auto stored = db.Run("daily.seed.get", {day});
  if (!stored) return stored.error();
  return stored->front().Int(0);
}

Result<nlohmann::json> DailyChallengeService::Today(const std::string& playerId) {
  const auto config = m_config.Get();
  const DailyRules rules = DailyRules::From(*config);
  const std::int64_t now = m_clock.NowMs();
  const std::int64_t day = DayOf(now);
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<nlohmann::json> {
    auto seed = SeedOf(db, day, true);
    if (!seed) return seed.error();
    auto best = db.Run("daily.result.get", {playerId, day});
    if (!best) return best.error();
    return nlohmann::json{{"Day", DayText(day)},
                          {"Seed", seed.value()},
                          {"Cards", rules.cards},
                          {"EndsAt", TimeText::Format((day + 1) * kDayMs)},
                          // By the service's clock: the device's may be off.
                          {"SecondsLeft", ((day + 1) * kDayMs - now + 999) / 1000},
                          {"StatisticName", rules.statisticName},
                          {"Best", BestJson(best.value())}};
  });
}

Result<nlohmann::json> DailyChallengeService::Submit(const std::string& playerId, const DailyResult& result) {
  const auto config = m_config.Get();
  const DailyRules rules = DailyRules::From(*config);
  const StatisticDef* statistic = config->Statistic(rules.statisticName);
  if (statistic == nullptr) {
    return ApiError::Make(ErrorCode::StatisticNotFound, "The daily challenge's statistic is not configured.");
  }
  const std::int64_t now = m_clock.NowMs();
  const std::int64_t today = DayOf(now);
  const std::optional<std::int64_t> day = ParseDay(result.day);
  if (!day) return Refused(ErrorCode::InvalidArguments, "Day must be a date such as 2027-01-04.", "Day");
  const bool justEnded = *day == today - 1 && now - today * kDayMs <= rules.graceMs;
  if (*day != today && !justEnded) {
    return Refused(ErrorCode::ChallengeDayClosed,
                   "The challenge of " + result.day + " is not open: today is " + DayText(today) + ".", "Day");
  }
  // At the pace of the board itself: no hand turns cards faster than this.
  const auto leastMs = static_cast<std::int64_t>(result.taps.size()) * rules.minMsPerTap;
  if (result.timeMs < leastMs) {
    return Refused(ErrorCode::ChallengeTooFast,
                   std::to_string(result.taps.size()) + " taps take at least " + std::to_string(leastMs) + " ms, not " +
                       std::to_string(result.timeMs) + ".",
                   "TimeMs");
  }
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<nlohmann::json> {
    auto seed = SeedOf(db, *day, *day == today);
    if (!seed) return seed.error();
    deal::Random random(static_cast<std::uint64_t>(seed.value()));
    const deal::Board board = deal::Board::Deal(rules.cards / 2, random);
    const deal::Replay replay = board.Play(result.taps);
    if (replay.verdict == deal::Verdict::BadTap) {
      return Refused(ErrorCode::ChallengeTapsRejected,
                     "Tap " + std::to_string(replay.badTap + 1) + " turns no card the board would turn.", "Taps");
    }
    if (replay.verdict != deal::Verdict::Finished) {
      return Refused(ErrorCode::ChallengeTapsRejected,
                     "The taps leave " + std::to_string(board.PairCount() - replay.pairs) + " pairs unfound.", "Taps");
    }
    if (replay.attempts != result.attempts) {
      return Refused(ErrorCode::ChallengeTapsRejected,
                     "The taps make " + std::to_string(replay.attempts) + " attempts, not " +
                         std::to_string(result.attempts) + ".",
                     "Attempts");
    }
    auto held = db.Run("daily.result.lock", {playerId, *day});
    if (!held) return held.error();
    const bool firstFinish = held->empty();
    const bool improved = firstFinish || result.timeMs < held->front().Int(0);
    const std::int64_t bestMs = improved ? result.timeMs : held->front().Int(0);
    const std::int64_t bestAttempts = improved ? result.attempts : held->front().Int(1);
    const std::int64_t finishes = firstFinish ? 1 : held->front().Int(2) + 1;
    if (auto put = db.Run("daily.result.put", {playerId, *day, bestMs, bestAttempts, finishes, now}); !put) {
      return put.error();
    }
    if (auto recorded = m_leaderboards.Record(db, playerId, *statistic, *day * kDayMs, result.timeMs); !recorded) {
      return recorded.error();
    }
    nlohmann::json reward = nullptr;
    if (firstFinish && rules.rewardAmount > 0 && config->Currency(rules.rewardCurrency) != nullptr) {
      auto balance = m_wallet.Change(
          db, *config, {playerId, rules.rewardCurrency, rules.rewardAmount, "daily-challenge", DayText(*day)});
      if (!balance) return balance.error();
      reward = {{"Currency", rules.rewardCurrency}, {"Amount", rules.rewardAmount}, {"Balance", balance.value()}};
    }
    auto position = m_leaderboards.PositionOf(db, playerId, *statistic, *day * kDayMs);
    if (!position) return position.error();
    return nlohmann::json{{"Day", DayText(*day)},
                          {"TimeMs", result.timeMs},
                          {"Attempts", result.attempts},
                          {"Best", {{"TimeMs", bestMs}, {"Attempts", bestAttempts}}},
                          {"Improved", improved && !firstFinish},
                          {"FirstFinish", firstFinish},
                          {"Reward", reward},
                          {"Position", position->has_value() ? nlohmann::json(**position) : nlohmann::json()}};
  });
}

}  // namespace server
