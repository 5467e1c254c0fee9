#include "Vastion/Pandora/Subs/ResultsCallback.h"

#include "Vastion/Artemis/Artemis.h"
#include "Vastion/Artemis/Base/DailyRewardsJson.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Olympus/Olympus.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/DebugLog.h"

namespace vastion {
namespace {

Pandora& Facade(Context& context) { return context.pandora(); }

void SignedIn(Context& context, const platform::SignInResult& result) {
  Pandora& pandora = Facade(context);
  pandora.isUserLogged = true;
  if (pandora.authenticationPandora) pandora.authenticationPandora->loginResult = result;
}

// The server copy of the player's record replaces the device copy, file included. A copy that
// does not read as a record is left alone, as if the server held none: the device keeps what
// it has, and the next upload replaces the unreadable copy. So is a copy without progress
// ("{}", a null progress) while the device holds some: an empty copy never replaces progress.
void TakePlayerRecord(Context& context, const std::string& text) {
  auto record = DataPlayer::FromJson(text);
  if (!record) {
    WarningLog("the server copy of the player's record is unreadable; it was not used");
    return;
  }
  Hestia& hestia = context.hestia();
  if (!record->JsonData() && hestia.dataPlayer.JsonData()) {
    WarningLog("the server copy of the player's record holds no progress; the device's copy was kept");
    return;
  }
  hestia.dataPlayer = std::move(*record);
  hestia.SaveDataPlayer();
  if (auto& player = Facade(context).playerPandora) player->playerDataTaken = true;
}

void TakeDailyRewards(Context& context, const std::string& text) {
  auto record = DailyRewardsJson::FromJson(text);
  if (!record) {
    WarningLog("the server copy of the daily rewards is unreadable; it was not used");
    return;
  }
  Artemis& artemis = context.artemis();
  if (!artemis.dailyRewards) artemis.Init();
  artemis.dailyRewards->dailyRewardsData = std::move(*record);
}

}  // namespace

void ResultsCallback::OnLoginSuccess(const platform::SignInResult& result) const { SignedIn(Framework(), result); }
void ResultsCallback::OnLoginSuccessAnon(const platform::SignInResult& result) const { SignedIn(Framework(), result); }
void ResultsCallback::OnLoginGoogleSuccess(const platform::SignInResult& result) const { SignedIn(Framework(), result); }

void ResultsCallback::OnLinkGoogleSuccess(const platform::LinkGameServicesResult&) const {}

PandoraRequest ResultsCallback::OnAddSuccess(const platform::AddUsernamePasswordResult&) const {
  // The stored credential, not the add request's arguments.
  const DataCredential& credential = Framework().hestia().dataCredential;
  Pandora& pandora = Facade(Framework());
  if (!pandora.authenticationPandora) return {};
  return pandora.authenticationPandora->LoginUsingEmailPassword(credential.Email(), credential.Password());
}

void ResultsCallback::OnGetPlayerDataSuccess(const platform::GetPlayerDataResult& result) const {
  if (!result.Data.empty()) {
    if (auto found = result.Data.find(GameSettings::PLAYFAB_PLAYER_DATA_SAVE_KEY); found != result.Data.end()) {
      TakePlayerRecord(Framework(), found->second.Value);
    }
    if (auto found = result.Data.find(GameSettings::PLAYFAB_PLAYER_DATA_DAILY_REWARDS_KEY);
        found != result.Data.end()) {
      TakeDailyRewards(Framework(), found->second.Value);
    }
  }
}

void ResultsCallback::OnUpdatePlayerDataSuccess(const platform::UpdatePlayerDataResult&) const {}

void ResultsCallback::OnUpdateUsernameSuccess(const platform::SetDisplayNameResult&) const {}
void ResultsCallback::OnUpdateAvatarSuccess(const platform::SetAvatarUrlResult&) const {}

void ResultsCallback::OnConsumeSuccess(const platform::ConsumeItemResult&) const {}

void ResultsCallback::OnServerTimeSuccess(const platform::GetServerTimeResult& result) const {
  Framework().gaia().serverTime = result.Time;
}

void ResultsCallback::OnLeaderboadSuccess(const platform::GetLeaderboardResult& result) const {
  Olympus& olympus = Framework().olympus();
  olympus.listLeaderboardPlayfab = result.Leaderboard;
  olympus.nextResetSchedule = result.NextReset;
}

void ResultsCallback::OnGetRankPositionSuccess(const platform::GetLeaderboardResult& result) const {
  const std::string me = Facade(Framework()).SignedInPlayerId();
  for (const auto& row : result.Leaderboard) {
    if (!me.empty() && row.PlayerId == me) {
      Framework().olympus().currentUser = row;
      return;
    }
  }
}

void ResultsCallback::OnPostLeaderboardSuccess(const platform::UpdateStatisticsResult&) const {}

}  // namespace vastion
