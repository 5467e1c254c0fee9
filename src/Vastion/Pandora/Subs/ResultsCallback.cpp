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

Pandora& Facade() { return *Pandora::Instance(); }

void SignedIn(const platform::SignInResult& result) {
  Pandora& pandora = Facade();
  pandora.isUserLogged = true;
  if (pandora.authenticationPandora) pandora.authenticationPandora->loginResult = result;
}

// The server copy of the player's record replaces the device copy, file included. A copy that
// does not read as a record is left alone, as if the server held none: the device keeps what
// it has, and the next upload replaces the unreadable copy. So is a copy without progress
// ("{}", a null progress) while the device holds some: an empty copy never replaces progress.
void TakePlayerRecord(const std::string& text) {
  auto record = DataPlayer::FromJson(text);
  if (!record) {
    WarningLog("the server copy of the player's record is unreadable; it was not used");
    return;
  }
  Hestia& hestia = *Hestia::Instance();
  if (!record->JsonData() && hestia.dataPlayer.JsonData()) {
    WarningLog("the server copy of the player's record holds no progress; the device's copy was kept");
    return;
  }
  hestia.dataPlayer = std::move(*record);
  hestia.SaveDataPlayer();
  if (auto& player = Facade().playerPandora) player->playerDataTaken = true;
}

void TakeDailyRewards(const std::string& text) {
  auto record = DailyRewardsJson::FromJson(text);
  if (!record) {
    WarningLog("the server copy of the daily rewards is unreadable; it was not used");
    return;
  }
  Artemis& artemis = *Artemis::Instance();
  if (!artemis.dailyRewards) artemis.Init();
  artemis.dailyRewards->dailyRewardsData = std::move(*record);
}

}  // namespace

void ResultsCallback::OnLoginSuccess(const platform::SignInResult& result) { SignedIn(result); }
void ResultsCallback::OnLoginSuccessAnon(const platform::SignInResult& result) { SignedIn(result); }
void ResultsCallback::OnLoginGoogleSuccess(const platform::SignInResult& result) { SignedIn(result); }

void ResultsCallback::OnLinkGoogleSuccess(const platform::LinkGameServicesResult&) {}

PandoraRequest ResultsCallback::OnAddSuccess(const platform::AddUsernamePasswordResult&) {
  // The stored credential, not the add request's arguments.
  const DataCredential& credential = Hestia::Instance()->dataCredential;
  Pandora& pandora = Facade();
  if (!pandora.authenticationPandora) return {};
  return pandora.authenticationPandora->LoginUsingEmailPassword(credential.Email(), credential.Password());
}

void ResultsCallback::OnGetPlayerDataSuccess(const platform::GetPlayerDataResult& result) {
  if (!result.Data.empty()) {
    if (auto found = result.Data.find(GameSettings::PLAYFAB_PLAYER_DATA_SAVE_KEY); found != result.Data.end()) {
      TakePlayerRecord(found->second.Value);
    }
    if (auto found = result.Data.find(GameSettings::PLAYFAB_PLAYER_DATA_DAILY_REWARDS_KEY);
        found != result.Data.end()) {
      TakeDailyRewards(found->second.Value);
    }
  }
}

void ResultsCallback::OnUpdatePlayerDataSuccess(const platform::UpdatePlayerDataResult&) {}

void ResultsCallback::OnGetInventoriesSuccess(const platform::GetInventoryResult& result) {
  if (auto& player = Facade().playerPandora) player->inventoriesData = result;
}

void ResultsCallback::OnUpdateUsernameSuccess(const platform::SetDisplayNameResult&) {}
void ResultsCallback::OnUpdateAvatarSuccess(const platform::SetAvatarUrlResult&) {}

void ResultsCallback::OnGetAccountInfoSuccess(const platform::GetAccountInfoResult& result) {
  if (auto& player = Facade().playerPandora) player->accountInfo = result.AccountInfo;
}

void ResultsCallback::OnConsumeSuccess(const platform::ConsumeItemResult&) {}

void ResultsCallback::OnGetCatalogSuccess(const platform::GetCatalogResult& result) {
  if (auto& store = Facade().storePandora) store->itemsCatalog = result;
}

void ResultsCallback::OnGetStoreSuccess(const platform::GetStoreResult& result) {
  if (auto& store = Facade().storePandora) store->itemsStore = result;
}

void ResultsCallback::OnEventsDataSuccess(const platform::GetTitleDataResult& result) {
  if (auto& content = Facade().contentPandora) content->eventsData = result;
}

void ResultsCallback::OnUpdateConfigSuccess(const platform::GetTitleDataResult& result) {
  if (auto& content = Facade().contentPandora) content->updateConfig = result;
}

void ResultsCallback::OnNewsSuccess(const platform::GetTitleNewsResult& result) {
  if (auto& content = Facade().contentPandora) content->titleNewsItems = result.News;
}

void ResultsCallback::OnServerTimeSuccess(const platform::GetServerTimeResult& result) {
  Gaia::Instance()->serverTime = result.Time;
}

void ResultsCallback::OnDailyRewardsSuccess(const platform::GetTitleDataResult& result) {
  if (auto& content = Facade().contentPandora) content->dailyRewardsData = result.Data;
}

void ResultsCallback::OnLeaderboadSuccess(const platform::GetLeaderboardResult& result) {
  Olympus& olympus = *Olympus::Instance();
  olympus.listLeaderboardPlayfab = result.Leaderboard;
  olympus.nextResetSchedule = result.NextReset;
}

void ResultsCallback::OnGetRankPositionSuccess(const platform::GetLeaderboardResult& result) {
  const std::string me = Facade().authenticationPandora ? Facade().authenticationPandora->PlayerId() : std::string();
  for (const auto& row : result.Leaderboard) {
    if (!me.empty() && row.PlayerId == me) {
      Olympus::Instance()->currentUser = row;
      return;
    }
  }
}

void ResultsCallback::OnPostLeaderboardSuccess(const platform::UpdateStatisticsResult&) {}

}  // namespace vastion
