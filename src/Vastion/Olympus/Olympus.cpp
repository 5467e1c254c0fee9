#include "Vastion/Olympus/Olympus.h"

#include "Vastion/GameSettings.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Pandora/Subs/ResultsCallback.h"

namespace vastion {
namespace {

using platform::BackendClient;

// Shared by both reads, so their rows ask for the same profile fields.
constexpr platform::ProfileConstraints NameAndAvatar{true, true};

}  // namespace

// Leaves currentUser and nextResetSchedule as they were.
void Olympus::Init() { listLeaderboardPlayfab.clear(); }

void Olympus::GetLeaderboard(std::int32_t maxCount) {
  platform::GetLeaderboardRequest request;
  request.StatisticName = GameSettings::PLAYFAB_LEADERBOARD;
  request.StartPosition = 0;
  request.MaxResultsCount = maxCount;
  request.ProfileConstraints = NameAndAvatar;
  Framework().pandora().SendRequest(&BackendClient::GetLeaderboard, std::move(request),
                                   ResultsCallback(Framework()).Bind(&ResultsCallback::OnLeaderboadSuccess));
}

void Olympus::PostIntoLeaderboard(std::int32_t val) {
  platform::UpdateStatisticsRequest request;
  request.Statistics.push_back({GameSettings::PLAYFAB_LEADERBOARD, val});
  Framework().pandora().SendRequest(&BackendClient::UpdateStatistics, std::move(request),
                                   ResultsCallback(Framework()).Bind(&ResultsCallback::OnPostLeaderboardSuccess));
}

void Olympus::GetUserRankPosition() {
  Pandora& pandora = Framework().pandora();
  platform::GetLeaderboardAroundPlayerRequest request;
  request.PlayerId = pandora.SignedInPlayerId();
  request.StatisticName = GameSettings::PLAYFAB_LEADERBOARD;
  request.ProfileConstraints = NameAndAvatar;
  pandora.SendRequest(&BackendClient::GetLeaderboardAroundPlayer, std::move(request),
                      ResultsCallback(Framework()).Bind(&ResultsCallback::OnGetRankPositionSuccess));
}

}  // namespace vastion
