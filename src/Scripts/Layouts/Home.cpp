#include "Scripts/Layouts/Home.h"

#include <string>
#include <vector>

#include "Engine/App/Application.h"
#include "Engine/Engine.h"
#include "Engine/Layout/FieldBinder.h"
#include "Vastion/Artemis/Artemis.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/DailyChallengeManager.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Scripts/Popups/PopupRate.h"
#include "Scripts/SharedData.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {
namespace {

using vastion::Gaia;

// The campaign missions whose completion makes the game ask for a rating, in the order asked.
constexpr int RatingMissions[] = {10, 25, 40};

}  // namespace

void Home::Awake() {
  engine::FieldBinder bind(*element(), "Home");
  background = bind.Get<engine::Image>("background");
  btnCampaign = bind.Get<engine::Button>("btnCampaign");
  btnFreePlay = bind.Get<engine::Button>("btnFreePlay");
  btnEvents = bind.Get<engine::Button>("btnEvents");
  btnShop = bind.Get<engine::Button>("btnShop");
  btnProfile = bind.Get<engine::Button>("btnProfile");
  btnSettings = bind.Get<engine::Button>("btnSettings");
  btnDailyRewards = bind.Get<engine::Button>("btnDailyRewards");
  btnDailyChallenge = bind.Get<engine::Button>("btnDailyChallenge");
  imgDailyChallengeMark = bind.Get<engine::Image>("btnDailyChallenge/imgDailyChallengeMark");
  txtInfoOffline = bind.Get<engine::Text>("txtInfoOffline");
  popupRate = bind.Get<PopupRate>("popupRate");
  popupQuit = bind.Get<PopupConfirmation>("popupQuit");
  btnBalance = bind.Get<engine::Button>("balanceBar");
  badgeDailyRewards = bind.Find("btnDailyRewards/badge");
  for (std::size_t i = 0; i < decorations.size(); ++i) {
    decorations[i] = bind.Get<engine::Image>("decorations/decor[" + std::to_string(i) + "]");
  }

  Game().hermes().SetLocalized(txtInfoOffline, "OFFLINE_MODE_WARNING");
  SetLabel(btnCampaign, "HOME_BTN_CAMPAIGN");
  SetLabel(btnFreePlay, "HOME_BTN_FREE_MODE");
  SetLabel(btnEvents, "HOME_BTN_EVENTS");
  SetLabel(btnShop, "HOME_BTN_SHOP");
  SetLabel(btnProfile, "HOME_BTN_PROFILE");
  SetLabel(btnSettings, "HOME_BTN_SETTINGS");
  SetLabel(btnDailyRewards, "DAILY_REWARDS");
  SetLabel(btnDailyChallenge, "HOME_BTN_DAILY_CHALLENGE");
  // The shop, profile, options and daily-rewards screens are still to come: a button
  // whose screen is not in this build stays switched off, and works by itself once it is.
  Gaia& gaia = Game().gaia();
  gaia.BindSceneButton(btnCampaign, "Campaign");
  gaia.BindSceneButton(btnFreePlay, "Freeplay");
  gaia.BindSceneButton(btnEvents, "Event");
  gaia.BindSceneButton(btnShop, "Shop");
  gaia.BindSceneButton(btnProfile, "Profile");
  gaia.BindSceneButton(btnSettings, "Settings");
  gaia.BindSceneButton(btnDailyRewards, "DailyReward");
  gaia.BindSceneButton(btnBalance, "Shop");
  gaia.BindSceneButton(btnDailyChallenge, "DailyChallenge");
}

void Home::Start() {
  AddSceneStack(false);
  m_backKey = Game().gaia().PushBackKeyHandler([this] { return OnBackKey(); });
  if (popupRate != nullptr) Game().gaia().AddPopup(std::string(GameVariables::POPUP_RATE), popupRate);
  if (popupQuit != nullptr) {
    // The screen's only question: whether to leave the game.
    popupQuit->CustomConfirmation(
        [&running = Game().engine()]() -> engine::Task {
          running.RequestQuit();
          co_return;
        },
        Game().hermes().GetString("POPUP_CONFIRMATION_QUIT_GAME"));
    Game().gaia().AddPopup(std::string(GameVariables::POPUP_CONFIRMATION), popupQuit);
  }
  ShowSeasonBackground();
  ApplyOfflineMode(Game().hestia().IsOffline());
  ShowDailyRewardWaiting();
  if (popupRate != nullptr && IsRatingDue()) Game().gaia().OpenPopup(std::string(GameVariables::POPUP_RATE));
}

void Home::Update() { ShowDailyChallengeMark(); }

bool Home::OnBackKey() {
  Gaia& gaia = Game().gaia();
  // Reached when no popup took the key. From the root of the stack there is nowhere to go back
  // to: only then is the key a question of leaving the game.
  if (gaia.NavigateBack() || gaia.IsAnyPopupOpen()) return true;
  AskToQuit();
  return true;
}

void Home::ShowDailyChallengeMark() {
  if (imgDailyChallengeMark == nullptr) return;
  const bool marked = m_online && Game().dailyChallenge().NotPlayedToday();
  if (imgDailyChallengeMark->element()->activeSelf() != marked) imgDailyChallengeMark->element()->SetActive(marked);
}

void Home::AskToQuit() {
  if (popupQuit != nullptr) Game().gaia().OpenPopup(std::string(GameVariables::POPUP_CONFIRMATION));
}

void Home::ShowSeasonBackground() {
  for (engine::Image* decoration : decorations) {
    if (decoration != nullptr) decoration->element()->SetActive(false);
  }
  const EventsManager& events = Game().events();
  if (!events.eventSeasonal || background == nullptr) return;
  const auto type = events.eventSeasonal->eventType;
  if (auto path = EventsManager::GetBackgroundHome(type)) background->path = *path;
  const std::vector<std::string> pictures = EventsManager::GetDecorationsHome(type);
  for (std::size_t i = 0; i < decorations.size() && i < pictures.size(); ++i) {
    if (decorations[i] == nullptr) continue;
    decorations[i]->path = pictures[i];
    decorations[i]->element()->SetActive(true);
  }
}

void Home::ShowDailyRewardWaiting() {
  if (badgeDailyRewards == nullptr) return;
  const vastion::Artemis& artemis = Game().artemis();
  const bool waiting = !Game().hestia().IsOffline() && artemis.dailyRewards &&
                       artemis.dailyRewards->IsRewardWaiting(Game().gaia().serverTime.Day());
  badgeDailyRewards->SetActive(waiting);
}

void Home::SetLabel(engine::Button* button, const char* labelKey) const {
  if (button != nullptr) Game().hermes().SetLocalized(button->element()->GetComponentInChildren<engine::Text>(), labelKey);
}

void Home::ApplyOfflineMode(bool offline) {
  if (txtInfoOffline != nullptr) txtInfoOffline->element()->SetActive(offline);
  if (offline) {
    // Only free mode and the settings work without the backend.
    for (engine::Button* button : {btnCampaign, btnEvents, btnProfile, btnShop, btnDailyRewards, btnDailyChallenge}) {
      if (button != nullptr) button->interactable = false;
    }
    return;
  }
  m_online = true;
  // Whether today's challenge is played yet, for the button's mark (a new day, a try elsewhere).
  Game().dailyChallenge().PeekToday();
  vastion::AdsManager& ads = Game().ads();
  ads.LoadRewardedAds();
  ads.LoadInterstitialAds();
}

bool Home::IsRatingDue() const {
  // A build with no page to rate on has nothing to offer.
  if (PopupRate::RateLink().empty()) return false;
  if (Game().hestia().dataSettings.Rated()) return false;
  MissionManager& missions = Game().missions();
  bool reached = false;
  for (int mission : RatingMissions) {
    if (missions.IsMissionComplete(mission)) {
      reached = true;
      break;
    }
  }
  return reached && !Game().shared().disabledRateTemporary;
}

}  // namespace pairly
