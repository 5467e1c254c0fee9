/*
 * Builds leaderboard requests and passes each to Pandora with the client method to call and the
 * function for a successful reply. The methods return nothing themselves; results arrive through
 * ResultsCallback. Reads and posts name the same statistic, so a posted score counts on the board
 * that is read.
 */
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
  // Positions count from 0, so the request starts at the top of the board.
  request.StartPosition = 0;
  request.MaxResultsCount = maxCount;
  request.ProfileConstraints = NameAndAvatar;
  Pandora::Instance()->SendRequest(&BackendClient::GetLeaderboard, std::move(request),
                                   std::function(&ResultsCallback::OnLeaderboadSuccess));
}

void Olympus::PostIntoLeaderboard(std::int32_t val) {
  platform::UpdateStatisticsRequest request;
  request.Statistics.push_back({GameSettings::PLAYFAB_LEADERBOARD, val});
  Pandora::Instance()->SendRequest(&BackendClient::UpdateStatistics, std::move(request),
                                   std::function(&ResultsCallback::OnPostLeaderboardSuccess));
}

void Olympus::GetUserRankPosition() {
  Pandora& pandora = *Pandora::Instance();
  platform::GetLeaderboardAroundPlayerRequest request;
  // Before Pandora::Init there is no authentication object; the id is then sent empty instead of
  // following a null pointer.
  request.PlayerId = pandora.authenticationPandora ? pandora.authenticationPandora->PlayerId() : std::string();
  request.StatisticName = GameSettings::PLAYFAB_LEADERBOARD;
  request.ProfileConstraints = NameAndAvatar;
  pandora.SendRequest(&BackendClient::GetLeaderboardAroundPlayer, std::move(request),
                      std::function(&ResultsCallback::OnGetRankPositionSuccess));
}

}  // namespace vastion
