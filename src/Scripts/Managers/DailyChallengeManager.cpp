#include "Scripts/Managers/DailyChallengeManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "Engine/Engine.h"
#include "Engine/Time/Time.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Pandora.h"

namespace pairly {
namespace {

using platform::BackendClient;

std::string StatisticName(const GameContext& game) {
  const DailyChallengeManager& daily = game.dailyChallenge();
  return daily.today ? daily.today->StatisticName : std::string("DailyChallenge");
}

}  // namespace

void DailyChallengeManager::TakeToday(const platform::GetDailyChallengeResult& result) {
  today = result;
  m_todayReadAt = Game().engine().time();
}

std::int64_t DailyChallengeManager::SecondsLeft() const {
  if (!today) return 0;
  return std::max<std::int64_t>(0, today->SecondsLeft - static_cast<std::int64_t>(Game().engine().time() - m_todayReadAt));
}

vastion::PandoraRequest DailyChallengeManager::FetchToday() {
  vastion::Pandora& pandora = Game().pandora();
  return pandora.SendRequest(&BackendClient::GetDailyChallenge, platform::GetDailyChallengeRequest{},
                             [daily = engine::Ref<DailyChallengeManager>(this)](const platform::GetDailyChallengeResult& result) {
                               if (daily) daily->TakeToday(result);
                             });
}

void DailyChallengeManager::PeekToday() {
  vastion::Pandora& pandora = Game().pandora();
  pandora.client().GetDailyChallenge(
      platform::GetDailyChallengeRequest{},
      [daily = engine::Ref<DailyChallengeManager>(this)](const platform::GetDailyChallengeResult& result) {
        if (daily) daily->TakeToday(result);
      },
      [](const platform::BackendError&) {});
}

vastion::PandoraRequest DailyChallengeManager::FetchLeaderboard() {
  vastion::Pandora& pandora = Game().pandora();
  platform::GetLeaderboardRequest request;
  request.StatisticName = StatisticName(Game());
  request.MaxResultsCount = TopRows;
  request.ProfileConstraints = {true, false};
  pandora.SendRequest(&BackendClient::GetLeaderboard, std::move(request),
                      [daily = engine::Ref<DailyChallengeManager>(this)](const platform::GetLeaderboardResult& result) {
                        if (daily) daily->top = result.Leaderboard;
                      });
  // Sent after the top rows: FIFO order makes awaiting this one enough for both.
  platform::GetLeaderboardAroundPlayerRequest aroundRequest;
  aroundRequest.StatisticName = StatisticName(Game());
  aroundRequest.MaxResultsCount = AroundRows;
  aroundRequest.ProfileConstraints = {true, false};
  return pandora.SendRequest(&BackendClient::GetLeaderboardAroundPlayer, std::move(aroundRequest),
                             [daily = engine::Ref<DailyChallengeManager>(this)](const platform::GetLeaderboardResult& result) {
                               if (daily) daily->around = result.Leaderboard;
                             });
}

vastion::PandoraRequest DailyChallengeManager::SubmitResult(std::int32_t timeMs, std::int32_t attempts) {
  vastion::Pandora& pandora = Game().pandora();
  if (!today) return {};
  platform::SubmitDailyChallengeRequest request;
  request.Day = today->Day;
  request.TimeMs = timeMs;
  request.Attempts = attempts;
  request.Taps = m_taps;
  return pandora.SendRequest(&BackendClient::SubmitDailyChallenge, std::move(request),
                             [daily = engine::Ref<DailyChallengeManager>(this)](const platform::SubmitDailyChallengeResult& result) {
                               if (!daily) return;
                               daily->lastResult = result;
                               if (daily->today) daily->today->Best = result.Best;
                             });
}

std::optional<platform::LeaderboardEntry> DailyChallengeManager::OwnRow(const std::string& playerId) const {
  for (const auto* rows : {&around, &top}) {
    for (const platform::LeaderboardEntry& row : *rows) {
      if (row.PlayerId == playerId) return row;
    }
  }
  return std::nullopt;
}

std::string DailyChallengeManager::RowName(const platform::LeaderboardEntry& row) const {
  if (row.DisplayName && !row.DisplayName->empty()) return *row.DisplayName;
  // Four digits that stay the same for the player: from the last hexadecimal digits of the id.
  unsigned number = 0;
  for (const char c : row.PlayerId) {
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'A' && c <= 'F')                   ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f')                   ? c - 'a' + 10
                                                                 : 0;
    number = (number * 16 + static_cast<unsigned>(digit)) % 65536;
  }
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04u", number % 10000);
  return Game().hermes().GetString("DAILY_PLAYER_NAME", digits);
}

std::string DailyChallengeManager::TimeText(std::int32_t ms) const {
  const std::int32_t tenths = std::max(0, ms) / 100;
  char text[24];
  std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
  return text;
}

std::string DailyChallengeManager::OutcomeLine(const platform::SubmitDailyChallengeResult& result) const {
  const vastion::Hermes& hermes = Game().hermes();
  std::string line = result.Position ? hermes.GetString("DAILY_RESULT_RANK", std::to_string(*result.Position + 1)) : "";
  std::string second;
  if (result.FirstFinish) {
    second = result.RewardAmount ? hermes.GetString("DAILY_RESULT_FIRST", std::to_string(*result.RewardAmount)) : "";
  } else if (result.Improved) {
    second = hermes.GetString("DAILY_RESULT_NEW_BEST");
  } else {
    second = hermes.GetString("DAILY_RESULT_NOT_BEST", TimeText(result.Best.TimeMs));
  }
  if (!line.empty() && !second.empty()) line += "  -  ";
  return line + second;
}

}  // namespace pairly
