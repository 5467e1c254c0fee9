#include "Scripts/Layouts/Loading.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "Deal/Match.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/DailyChallengeManager.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Scripts/Managers/PushNotificationsManager.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/MatchReplay.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/Pandora/Pandora.h"
#include "Scripts/SharedData.h"
#include "Scripts/AccountNotice.h"
#include "Scripts/GameVariables.h"
#include "Engine/Layout/FieldBinder.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Platforms/PlatformsManager.h"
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
bool Offline(const GameContext& game) { return game.hestia().IsOffline(); }

// How long an account operation waits for the game-services server auth code before it says
// the game services did not answer.
constexpr double GameServicesCodeWaitSeconds = 10;

}  // namespace

void Loading::Awake() {
  engine::FieldBinder bind(*element(), "Loading");
  popupAccountError = bind.Get<vastion::PopupError>("popupAccountError");
  popupAccountSwitch = bind.Get<PopupAccountSwitch>("popupAccountSwitch");
  // Found by path: the popup's own fields are bound when it wakes, after this screen.
  auto* button = bind.Get<engine::Button>("popupAccountError/btnRetry");
  if (popupAccountError == nullptr || button == nullptr) return;
  popupAccountError->element()->SetActive(false);
  button->onClick.AddListener([this] {
    popupAccountError->element()->SetActive(false);
    ReturnToCaller();
  });
}

void Loading::Start() {
  Game().gaia().AddPopup(std::string(GameVariables::POPUP_ACCOUNT_SWITCH), popupAccountSwitch);
  if (!Offline(Game())) Game().ads().CloseBannerAds();
  StartCoroutine(Sequence());
}

engine::Task Loading::Sequence() {
  switch (Game().shared().loadingType) {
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
    case LoadingType::LOADING_LINKED_ACCOUNT:
      co_await AccountOperation(true);
      break;
    case LoadingType::LOADING_LOGIN_ACCOUNT:
      co_await AccountOperation(false);
      break;
  }
}

engine::Task Loading::ToActionPhase() {
  ActionPhaseManager& match = Game().actionPhase();
  // Free mode, the tutorial and the daily challenge cost no energy.
  const bool daily = match.gameType == GameType::DAILY_CHALLENGE_GAME;
  const int cost = MatchReplay::EnergyCost(match.gameType);
  if (!Offline(Game()) && cost > 0) {
    // With too little energy the match is played without a charge (the screens check first).
    if (Game().store().playerEnergies >= cost) {
      co_await Game().pandora().cloudScript->CloudScriptRun("consumeEnergy", cost, "CAMPAIGN GAME");
    }
  }
  const int pairs = match.gameType == GameType::EVENT_GAME_SEASONAL ? Game().events().levelPairSeasonal
                                                                    : match.selectedMission.LevelPair();
  match.CreateCards(pairs);
  const DailyChallengeManager& challenge = Game().dailyChallenge();
  if (daily && challenge.today) {
    // Every player's board of the day, from the day's seed: the service replays the taps on it.
    deal::Random random(static_cast<std::uint64_t>(challenge.today->Seed));
    match.PairingCards(pairs, random);
  } else {
    match.PairingCards(pairs);
  }
  co_await LoadInBackground("APCampaign");
}

engine::Task Loading::BackToMenu() {
  ActionPhaseManager& match = Game().actionPhase();
  const bool won = match.resultMatchCampaign == ResultMatch::WIN;
  if (won) {
    // Offline nothing is paid out (the payout is a backend call), so nothing is counted toward
    // the gold and wins achievements either: they count what the wallet actually received.
    if (!Offline(Game())) PayOut(match);
    match.rewards = 0;
  }
  if (!Offline(Game())) {
    co_await Game().store().UpdatePlayerInventories();
  }
  if (Game().hestia().dataSettings.EnablePushNotifications()) PushNotificationsManager::UpdateTimePNEnergy(Game());
  if (match.gameType == GameType::TUTORIAL_GAME) {
    match.resultMatchCampaign = ResultMatch::NONE;
    // The tutorial board was opened by first loading, with nothing below it; once it is won
    // there is no way back to it, so its entry leaves the stack. Left there, a later back press
    // from a menu would reopen the finished tutorial board.
    auto& stack = Game().gaia().layoutStack;
    if (!stack.empty() && stack.back().nameLayout == "APCampaign") stack.pop_back();
    co_await SaveOnline();
    co_await LoadInBackground("Home");
    co_return;
  }
  if (won && match.gameType == GameType::CAMPAIGN_GAME) {
    Game().missions().UpdateMissionPlayer(match.selectedMission);
  }
  match.resultMatchCampaign = ResultMatch::NONE;
  co_await SaveOnline();
  if (TakeMatchAfterResult()) {
    co_await ToActionPhase();
    co_return;
  }
  Game().gaia().BackHandling();
}

bool Loading::TakeMatchAfterResult() {
  SharedData& shared = Game().shared();
  const std::optional<QueuedMatch> next = std::exchange(shared.matchAfterResult, std::nullopt);
  if (!next) return false;
  // Read after the payout's refresh: the balance the finished match left.
  const int cost = Offline(Game()) ? 0 : MatchReplay::EnergyCost(next->gameType);
  const int energy = Game().store().playerEnergies;
  if (energy < cost) {
    shared.missingEnergyAfterResult = cost - energy;
    return false;
  }
  ActionPhaseManager& match = Game().actionPhase();
  match.gameType = next->gameType;
  match.selectedMission = next->mission;
  match.rewards = next->rewards;
  shared.loadingType = LoadingType::LOADING_TO_ACTION_PHASE;
  // The board just left is still on top of the stack; the new one puts itself there.
  auto& stack = Game().gaia().layoutStack;
  if (!stack.empty() && stack.back().nameLayout == "APCampaign") stack.pop_back();
  return true;
}

void Loading::PayOut(const ActionPhaseManager& match) const {
  AchievementsManager& achievements = Game().achievements();
  vastion::CloudScriptHandler& scripts = *Game().pandora().cloudScript;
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
    case GameType::DAILY_CHALLENGE_GAME:
      // The service pays the day's first finish with the checked result.
      break;
  }
}

void Loading::PayOutSeasonal(std::int32_t rewards) const {
  const EventsManager& events = Game().events();
  if (!events.eventSeasonal) return;  // no season, no target to count toward
  // Never more than what is left below the target; at the target the reward waits to be chosen.
  const deal::SeasonalPayout payout = deal::Match::PayOutSeasonal(
      rewards, Game().store().playerTrophies, events.eventSeasonal->missionCapsSeasonal);
  vastion::CloudScriptHandler& scripts = *Game().pandora().cloudScript;
  scripts.CloudScriptRun("giftGold", payout.paid, "SEASONAL REWARDS");
  scripts.CloudScriptRun("addTrophy", payout.paid, "");
  Game().achievements().UpdateAchievement(EnumsGame::AchievementsList::ACHIEVEMENT_5_COLLECT_GOLD, payout.paid);
  if (payout.reachesTarget) {
    SaveManager& save = Game().save();
    save.playerData.SetSeasonalClaimable(1);
    save.UpdatePlayerData();
  }
}

engine::Task Loading::SaveOnline() {
  if (Offline(Game())) co_return;
  co_await Game().pandora().playerPandora->SavePlayerDataOnline();
}

engine::Task Loading::UnlockAllMissions() {
  SaveManager& save = Game().save();
  for (Mission& mission : save.playerData.DataMissionPlayer()) mission.SetIsLocked(false);
  save.UpdatePlayerData();
  Game().missions().UpdateDataMissionUI();
  co_await LoadInBackground("Home");
}

engine::Task Loading::ResetGame() {
  vastion::Hestia& hestia = Game().hestia();
  hestia.DeleteDataPlayer();
  hestia.DeleteDataSetting();
  hestia.SetDefaultSettingsValues();
  hestia.dataPlayer.SetTimeStamp(Game().clock().LocalNow());
  SaveManager& save = Game().save();
  save.DefaultPlayerData();
  save.UpdatePlayerData();
  hestia.SaveDataPlayer();
  Game().missions().UpdateDataMissionUI();
  co_await LoadInBackground("Home");
}

void Loading::StartAccountOperation(const GameContext& game, LoadingType type, const vastion::DataCredential& chosen) {
  vastion::Hestia& hestia = game.hestia();
  SharedData& shared = game.shared();
  shared.credentialBefore = hestia.dataCredential;
  hestia.dataCredential = chosen;
  shared.loadingType = type;
  game.gaia().GoToScene("Loading");
}

engine::Task Loading::AccountOperation(bool link) {
  vastion::Hestia& hestia = Game().hestia();
  const vastion::DataCredential chosen = hestia.dataCredential;
  SharedData& shared = Game().shared();
  if (shared.credentialBefore) {
    m_credentialBefore = *shared.credentialBefore;
  } else {
    hestia.SetDefaultCredential();
    m_credentialBefore = hestia.dataCredential;
  }
  shared.credentialBefore.reset();
  // Until the chosen method has signed in once, the file keeps the sign-in the game had: a
  // refusal, or a run cut short here, must not leave a credential that the next start cannot
  // sign in with, nor one that starts on another account.
  hestia.dataCredential = m_credentialBefore;
  hestia.SaveDataCredential();
  hestia.dataCredential = chosen;
  Pandora& pandora = Game().pandora();
  if (Offline(Game()) || !pandora.authenticationPandora) {
    const std::string noService =
        Game().hermes().GetStringOr("PLAYFAB_ERROR_CONNECTION", "Connection problem");
    co_return ShowAccountFailure(link, nullptr, noService);
  }
  // One offer at most: a link in place of a sign-in to an account that does not exist, or a
  // sign-in in place of a link to one that belongs to someone else.
  for (bool offered = false;; offered = true) {
    co_await SendAccountRequest(link);
    const bool accepted = co_await m_account;
    pandora.errorPandora.accountFailure = nullptr;
    if (m_noAuthCode) co_return ShowAccountFailure(link, "ACCOUNT_GAME_SERVICES_NO_ANSWER", "");
    if (accepted) break;
    const std::optional<Offer> offer = offered ? std::nullopt : OfferInstead(link, chosen);
    if (!offer) co_return ShowAccountFailure(link, nullptr, pandora.m_txtPopup);
    m_accountSwitch.reset();
    co_await Ask(*offer);
    if (!m_answer.value_or(false)) co_return CancelAccountOperation();
    link = !link;
  }
  co_await AccountTail();
}

std::optional<Loading::Offer> Loading::OfferInstead(bool link, const vastion::DataCredential& chosen) const {
  if (!m_refusal || !*m_refusal) return std::nullopt;
  const platform::BackendError& refusal = **m_refusal;
  const vastion::Hermes& hermes = Game().hermes();
  const bool email = chosen.LoginMethod() == vastion::Enums::LoginMethod::EMAIL_AND_PASSWORD;
  const bool gameServices = chosen.LoginMethod() == vastion::Enums::LoginMethod::GOOGLE_PLAY_GAME;
  if (!link && refusal.code == platform::BackendErrorCode::AccountNotFound && (email || gameServices)) {
    // Nobody plays on that sign-in yet: rather than a new, empty account, this one can take it.
    if (email) return Offer{hermes.GetString("ACCOUNT_NO_EMAIL_ACCOUNT", chosen.Email()), "SETTINGS_BTN_LINK_EMAIL"};
    return Offer{hermes.GetString("ACCOUNT_NO_GOOGLE_ACCOUNT"), "SETTINGS_BTN_LINK_GOOGLE"};
  }
  const AccountNotice::Account leaving = AccountNotice::Current(Game());
  if (link && email && refusal.code == platform::BackendErrorCode::AccountAlreadyLinked && leaving.email.empty()) {
    // The address is another account's: signing in to it is a switch, so it is asked, never done.
    std::string question = hermes.GetString("ACCOUNT_EMAIL_TAKEN", chosen.Email());
    question += " " + hermes.GetString("ACCOUNT_SWITCH_LEAVES", std::to_string(leaving.gold),
                                       std::to_string(leaving.energy));
    if (const std::string back = AccountNotice::WayBack(Game(), leaving); !back.empty()) question += " " + back;
    return Offer{question, "SETTINGS_BTN_LOGIN_EMAIL"};
  }
  return std::nullopt;
}

engine::Task Loading::Ask(Offer offer) {
  m_answer.reset();
  if (popupAccountSwitch == nullptr) co_return;
  popupAccountSwitch->Ask(
      offer.question, Game().hermes().GetString(offer.goKey), [this] { m_answer = true; },
      [this] { m_answer = false; });
  co_await engine::WaitUntil{[this] { return m_answer.has_value(); }};
}

void Loading::CancelAccountOperation() {
  m_accountSwitch.reset();
  vastion::Hestia& hestia = Game().hestia();
  hestia.dataCredential = m_credentialBefore;
  hestia.SaveDataCredential();
  ReturnToCaller();
}

engine::Task Loading::SendAccountRequest(bool link) {
  m_account = {};
  m_noAuthCode = false;
  m_refusal = std::make_shared<std::optional<platform::BackendError>>();
  const vastion::DataCredential& credential = Game().hestia().dataCredential;
  switch (credential.LoginMethod()) {
    case vastion::Enums::LoginMethod::EMAIL_AND_PASSWORD:
    case vastion::Enums::LoginMethod::SKIP_LOGIN:
      break;
    case vastion::Enums::LoginMethod::GOOGLE_PLAY_GAME: {
      vastion::AndroidPlatform& platform = *Game().platforms().androidPlatform;
      platform.InitGooglePlayGame();
      co_await engine::WaitSeconds{1};
      const double until = Game().engine().time() + GameServicesCodeWaitSeconds;
      // A sign-in the game services refused hands over no code at all: no point waiting on.
      // Named before it is awaited: g++ 12 destroys a temporary's captures twice across a co_await.
      const engine::WaitUntil codeOrGiveUp{[this, &platform, until] {
        return !platform.authenticationCode.empty() || platform.playGameSignInEnded || Game().engine().time() >= until;
      }};
      co_await codeOrGiveUp;
      if (platform.authenticationCode.empty()) {
        m_noAuthCode = true;
        co_return;
      }
      break;
    }
    default:
      co_return;  // no request for any other method
  }
  vastion::Pandora& pandora = Game().pandora();
  vastion::AuthenticationPandora& auth = *pandora.authenticationPandora;
  // A refusal comes back here as it is: no recovery sign-in may put the player on another
  // account, and this screen shows it, with its way back, instead of the general error popup.
  pandora.errorPandora.accountFailure = [refusal = m_refusal](const platform::BackendError& error) {
    *refusal = error;
  };
  m_accountSwitch.emplace(Game().gaia());
  using IfNoAccount = vastion::AuthenticationPandora::IfNoAccount;
  switch (credential.LoginMethod()) {
    case vastion::Enums::LoginMethod::GOOGLE_PLAY_GAME:
      m_account = link ? auth.LinkUsingPlayGamesGoogle() : auth.LoginWithPlayGames(IfNoAccount::Refuse);
      break;
    case vastion::Enums::LoginMethod::SKIP_LOGIN:
      m_account = auth.LoginAnonymousAndroidID();  // the device's own account is always there
      break;
    default:
      m_account = link ? auth.AddEmailAndPassword(auth.PlayerId(), credential.Email(), credential.Password())
                       : auth.LoginUsingEmailPassword(credential.Email(), credential.Password());
      break;
  }
}

engine::Task Loading::AccountTail() {
  vastion::Hestia& hestia = Game().hestia();
  if (hestia.dataCredential.LoginMethod() != vastion::Enums::LoginMethod::SKIP_LOGIN) {
    hestia.dataCredential.SetIsLogin(true);
    hestia.SaveDataCredential();
  } else {
    hestia.SetDefaultCredential();  // back on the device's own account
  }
  StoreManager& store = Game().store();
  co_await store.UpdatePlayerInventories();
  store.ProccessPlayerOwnedItem();
  hestia.UpdateTimestamp();
  const bool fetched = co_await Game().pandora().playerPandora->GetPlayerDataOnline();
  if (fetched && m_accountSwitch) m_accountSwitch->RecordTaken();
  if (hestia.FilePlayerExist()) hestia.LoadDataPlayer();
  Game().save().LoadPlayerData();
  m_accountSwitch.reset();
  Game().missions().UpdateDataMissionUI();
  co_await LoadInBackground("Home");
}

void Loading::ShowAccountFailure(bool link, const char* reasonKey, const std::string& detail) {
  m_accountSwitch.reset();
  // The file already holds the sign-in the game had; the record in memory follows it.
  Game().hestia().dataCredential = m_credentialBefore;
  const vastion::Hermes& hermes = Game().hermes();
  std::string text = hermes.GetString(link ? "ACCOUNT_LINK_FAILED" : "ACCOUNT_LOGIN_FAILED");
  if (reasonKey != nullptr) text += "\n" + hermes.GetString(reasonKey);
  std::string said = detail;
  while (!said.empty() && said.back() == '\n') said.pop_back();
  if (!said.empty()) text += "\n" + said;
  if (popupAccountError == nullptr) return ReturnToCaller();
  if (popupAccountError->txtTitle != nullptr) {
    popupAccountError->txtTitle->text = hermes.GetStringOr("PLAYFAB_ERROR_TITLE", "Error");
  }
  if (popupAccountError->txtDesc != nullptr) popupAccountError->txtDesc->text = text;
  if (popupAccountError->btnRetry != nullptr) {
    if (auto* label = popupAccountError->btnRetry->element()->GetComponentInChildren<engine::Text>()) {
      label->text = hermes.GetStringOr("POPUP_BTN_OK", "OK");
    }
  }
  popupAccountError->element()->SetActive(true);
}

void Loading::ReturnToCaller() {
  // The screen that opened this one is still on top of the stack; it pushes itself again.
  vastion::Gaia& gaia = Game().gaia();
  std::string caller = "Home";
  if (!gaia.layoutStack.empty()) {
    caller = gaia.layoutStack.back().nameLayout;
    gaia.layoutStack.pop_back();
  }
  gaia.OnButtonChangeScene(caller);
}

engine::Task Loading::LoadInBackground(const char* screen) {
  if (!loadScene) loadScene = Game().engine().LoadSceneAsync(screen);
  co_await engine::WaitUntil{[this] { return loadScene->isDone; }};
}

}  // namespace pairly
