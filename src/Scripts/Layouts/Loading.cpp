#include "Scripts/Layouts/Loading.h"

#include <algorithm>

#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Scripts/Managers/PushNotificationsManager.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/Pandora/Pandora.h"
#include "Scripts/SharedData.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hestia/Hestia.h"
#include "Engine/Time/Time.h"

namespace pairly {
namespace {

using EnumsGame::GameType;
using EnumsGame::LoadingType;
using EnumsGame::ResultMatch;
using vastion::Pandora;

// Offline, no backend call can succeed and nobody is signed in: the sequences skip every step
// that talks to the backend (energy charge, payout, inventory refresh, online save) instead of
// waiting on a reply that never comes, and go on with what is local.
bool Offline() { return vastion::Hestia::Instance()->IsOffline(); }

}  // namespace

void Loading::Start() {
  if (!Offline()) vastion::AdsManager::Instance()->CloseBannerAds();
  StartCoroutine(Sequence());
}

engine::Task Loading::Sequence() {
  switch (SharedData::Instance()->loadingType) {
    case LoadingType::LOADING_TO_ACTION_PHASE:
      co_await ToActionPhase();
      break;
    case LoadingType::LOADING_BACK_TO_MENU:
      co_await BackToMenu();
      break;
    case LoadingType::LOADING_CHEATS_ACTIONS_UNLOCK_ALL_MISSION:
      co_await UnlockAllMissions();
      break;
    case LoadingType::LOADING_CHEATS_ACTIONS_RESET_GAME:
      co_await ResetGame();
      break;
    default:
      // Linking and signing in to another account need the backend client.
      break;
  }
}

engine::Task Loading::ToActionPhase() {
  ActionPhaseManager& match = *ActionPhaseManager::Instance();
  if (!Offline() && match.gameType != GameType::FREE_MODE_GAME) {
    const int cost = match.gameType == GameType::EVENT_GAME_SEASONAL ? 2 : 1;
    // With too little energy the match is played without a charge (the screens check first).
    if (StoreManager::Instance()->playerEnergies >= cost) {
      co_await Pandora::Instance()->cloudScript->CloudScriptRun("consumeEnergy", cost, "CAMPAIGN GAME");
    }
  }
  const int pairs = match.gameType == GameType::EVENT_GAME_SEASONAL ? EventsManager::Instance()->levelPairSeasonal
                                                                    : match.selectedMission.LevelPair();
  match.CreateCards(pairs);
  match.PairingCards(pairs);
  co_await LoadInBackground("APCampaign");
}

engine::Task Loading::BackToMenu() {
  ActionPhaseManager& match = *ActionPhaseManager::Instance();
  const bool won = match.resultMatchCampaign == ResultMatch::WIN;
  if (won) {
    // Offline nothing is paid out (the payout is a backend call), so nothing is counted toward
    // the gold and wins achievements either: they count what the wallet actually received.
    if (!Offline()) PayOut(match);
    match.rewards = 0;
  }
  if (!Offline()) {
    co_await StoreManager::Instance()->UpdatePlayerInventories();
  }
  if (vastion::Hestia::Instance()->dataSettings.EnablePushNotifications()) PushNotificationsManager::UpdateTimePNEnergy();
  if (match.gameType == GameType::TUTORIAL_GAME) {
    match.resultMatchCampaign = ResultMatch::NONE;
    // The tutorial board was opened by first loading, with nothing below it; once it is won
    // there is no way back to it, so its entry leaves the stack. Left there, a later back press
    // from a menu would reopen the finished tutorial board.
    auto& stack = vastion::Gaia::Instance()->layoutStack;
    if (!stack.empty() && stack.back().nameLayout == "APCampaign") stack.pop_back();
    co_await SaveOnline();
    co_await LoadInBackground("Home");
    co_return;
  }
  if (won && match.gameType == GameType::CAMPAIGN_GAME) {
    MissionManager::Instance()->UpdateMissionPlayer(match.selectedMission);
  }
  match.resultMatchCampaign = ResultMatch::NONE;
  co_await SaveOnline();
  vastion::Gaia::Instance()->BackHandling();
}

void Loading::PayOut(const ActionPhaseManager& match) {
  AchievementsManager& achievements = *AchievementsManager::Instance();
  vastion::CloudScriptHandler& scripts = *Pandora::Instance()->cloudScript;
  using EnumsGame::AchievementsList;
  switch (match.gameType) {
    case GameType::CAMPAIGN_GAME:
      scripts.CloudScriptRun("giftGold", match.rewards, "CAMPAIGN REWARDS");
      achievements.UpdateAchievement(AchievementsList::ACHIEVEMENT_5_COLLECT_GOLD, match.rewards);
      achievements.UpdateAchievement(AchievementsList::ACHIEVEMENT_2_PLAY_CAMPAIGN, 1);
      break;
    case GameType::EVENT_GAME_TLE:
      scripts.CloudScriptRun("giftGold", match.rewards, "TLE REWARDS");
      achievements.UpdateAchievement(AchievementsList::ACHIEVEMENT_5_COLLECT_GOLD, match.rewards);
      achievements.UpdateAchievement(AchievementsList::ACHIEVEMENT_3_PLAY_TLE, 1);
      break;
    case GameType::TUTORIAL_GAME:
      scripts.CloudScriptRun("giftGold", match.rewards, "TUTORIAL REWARDS");
      achievements.UpdateAchievement(AchievementsList::ACHIEVEMENT_5_COLLECT_GOLD, match.rewards);
      break;
    case GameType::EVENT_GAME_SEASONAL:
      PayOutSeasonal(match.rewards);
      break;
    case GameType::FREE_MODE_GAME:
      break;
  }
}

void Loading::PayOutSeasonal(std::int32_t rewards) {
  const EventsManager& events = *EventsManager::Instance();
  if (!events.eventSeasonal) return;  // no season, no target to count toward
  const std::int32_t cap = events.eventSeasonal->missionCapsSeasonal;
  const std::int32_t trophies = StoreManager::Instance()->playerTrophies;
  const bool reachesCap = trophies + rewards >= cap;
  // Never more than what is left below the target; at the target the reward waits to be chosen.
  const std::int32_t paid = reachesCap ? std::max(0, cap - trophies) : rewards;
  vastion::CloudScriptHandler& scripts = *Pandora::Instance()->cloudScript;
  scripts.CloudScriptRun("giftGold", paid, "SEASONAL REWARDS");
  scripts.CloudScriptRun("addTrophy", paid, "");
  AchievementsManager::Instance()->UpdateAchievement(EnumsGame::AchievementsList::ACHIEVEMENT_5_COLLECT_GOLD, paid);
  if (reachesCap) {
    SaveManager& save = *SaveManager::Instance();
    save.playerData.SetSeasonalClaimable(1);
    save.UpdatePlayerData();
  }
}

engine::Task Loading::SaveOnline() {
  if (Offline()) co_return;
  co_await Pandora::Instance()->playerPandora->SavePlayerDataOnline();
}

engine::Task Loading::UnlockAllMissions() {
  SaveManager& save = *SaveManager::Instance();
  for (Mission& mission : save.playerData.DataMissionPlayer()) mission.SetIsLocked(false);
  save.UpdatePlayerData();
  MissionManager::Instance()->UpdateDataMissionUI();
  co_await LoadInBackground("Home");
}

engine::Task Loading::ResetGame() {
  vastion::Hestia& hestia = *vastion::Hestia::Instance();
  hestia.DeleteDataPlayer();
  hestia.DeleteDataSetting();
  hestia.SetDefaultSettingsValues();
  hestia.dataPlayer.SetTimeStamp(engine::Time::LocalNow());
  SaveManager& save = *SaveManager::Instance();
  save.DefaultPlayerData();
  save.UpdatePlayerData();
  hestia.SaveDataPlayer();
  MissionManager::Instance()->UpdateDataMissionUI();
  co_await LoadInBackground("Home");
}

engine::Task Loading::LoadInBackground(const char* screen) {
  if (!loadScene) loadScene = engine::Engine::Current().LoadSceneAsync(screen);
  co_await engine::WaitUntil{[this] { return loadScene->isDone; }};
}

}  // namespace pairly
