#include "Scripts/Layouts/Events.h"

#include "Scripts/Managers/MatchReplay.h"
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "Engine/Layout/FieldBinder.h"
#include "Engine/Time/Time.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/MatchReplay.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/TimeHelper.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {
namespace {

using EnumsGame::GameType;
using vastion::Gaia;
using vastion::UIHelper;

// The energy a player must hold to start a match of each kind. OnButtonPlay only compares against
// these and deducts nothing itself.
constexpr int EnergyTLE = 1;
constexpr int EnergySeasonal = 2;

}  // namespace

void Events::Awake() {
  BindFields();
  SetTexts();
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  if (btnPlay != nullptr) btnPlay->onClick.AddListener([this] { OnButtonPlay(); });
  Game().gaia().BindSceneButton(btnClaim, "RewardsClaim");
  if (btnClaimEnded != nullptr) btnClaimEnded->onClick.AddListener([this] { StartCoroutine(OnButtonClaimEnded()); });
  if (btnInfo != nullptr) btnInfo->onClick.AddListener([this] { OnPopupInfo(); });
  if (btnRewards != nullptr) btnRewards->onClick.AddListener([this] { OnPopupRewards(); });
  if (rbSeasonal != nullptr) rbSeasonal->onValueChanged.AddListener([this](bool) { UpdateUI(GameType::EVENT_GAME_SEASONAL); });
  if (rbTLE != nullptr) rbTLE->onValueChanged.AddListener([this](bool) { UpdateUI(GameType::EVENT_GAME_TLE); });
}

// The paths follow the nesting of the layout, so an element renamed or moved there has to be
// changed here as well.
void Events::BindFields() {
  engine::FieldBinder bind(*element(), "Event");
  popupInfo = bind.Get<PopupInfoEvent>("popupInfo");
  popupNEC = bind.Get<PopupNEC>("popupNEC");
  btnBack = bind.Get<engine::Button>("btnBack");
  txtEnergy = bind.Get<engine::Text>("txtEnergy");
  rbTLE = bind.Get<engine::Toggle>("tabs/rbTLE");
  rbSeasonal = bind.Get<engine::Toggle>("tabs/rbSeasonal");
  txtNoEvent = bind.Get<engine::Text>("txtNoEvent");
  panelUI = bind.Find("panelUI");
  imgEvent = bind.Get<engine::Image>("panelUI/imgEvent");
  txtTittleEvent = bind.Get<engine::Text>("panelUI/txtTittleEvent");
  txtDescEvent = bind.Get<engine::Text>("panelUI/txtDescEvent");
  txtRemainingEventTime = bind.Get<engine::Text>("panelUI/txtRemainingEventTime");
  btnPlay = bind.Get<engine::Button>("panelUI/btnPlay");
  btnClaim = bind.Get<engine::Button>("panelUI/btnClaim");
  txtWasClaimed = bind.Get<engine::Text>("panelUI/txtWasClaimed");
  panelTLE = bind.Find("panelUI/panelTLE");
  txtLevelTLE = bind.Get<engine::Text>("panelUI/panelTLE/txtLevelTLE");
  txtLevelTLEVal = bind.Get<engine::Text>("panelUI/panelTLE/txtLevelTLEVal");
  txtRewardTLE = bind.Get<engine::Text>("panelUI/panelTLE/txtRewardTLE");
  txtRewardTLEVal = bind.Get<engine::Text>("panelUI/panelTLE/txtRewardTLEVal");
  panelSeasonal = bind.Find("panelUI/panelSeasonal");
  txtCapsSeasonal = bind.Get<engine::Text>("panelUI/panelSeasonal/txtCapsSeasonal");
  txtCapsSeasonalVal = bind.Get<engine::Text>("panelUI/panelSeasonal/txtCapsSeasonalVal");
  txtPlayerTrophies = bind.Get<engine::Text>("panelUI/panelSeasonal/txtPlayerTrophies");
  btnInfo = bind.Get<engine::Button>("panelUI/panelSeasonal/btnInfo");
  btnRewards = bind.Get<engine::Button>("panelUI/panelSeasonal/btnRewards");
  panelEventEnded = bind.Find("panelEventEnded");
  txtEndTittle = bind.Get<engine::Text>("panelEventEnded/txtEndTittle");
  txtEndDesc = bind.Get<engine::Text>("panelEventEnded/txtEndDesc");
  txtEndValReward = bind.Get<engine::Text>("panelEventEnded/txtEndValReward");
  btnClaimEnded = bind.Get<engine::Button>("panelEventEnded/btnClaimEnded");
}

void Events::SetTexts() {
  Game().hermes().SetLocalized(txtNoEvent, "EVENT_NO_EVENTS");
  Game().hermes().SetLocalized(txtEndTittle, "EVENT_ENDED_TITLE");
  Game().hermes().SetLocalized(txtEndDesc, "EVENT_ENDED_DESCRIPTION");
  Game().hermes().SetLocalized(txtWasClaimed, "EVENT_DETAIL_WAS_CLAIMED");
  Game().hermes().SetLocalizedChild(btnPlay, "label", "FREE_MODE_BTN_PLAY");
  Game().hermes().SetLocalizedChild(btnClaim, "label", "EVENT_DETAIL_CLAIM_BTN");
  Game().hermes().SetLocalizedChild(btnClaimEnded, "label", "EVENT_DETAIL_CLAIM_BTN");
  Game().hermes().SetLocalizedChild(rbSeasonal, "Label", "EVENT_SEASONAL");
  Game().hermes().SetLocalizedChild(rbTLE, "Label", "EVENT_TLE");
  if (txtEndValReward != nullptr) txtEndValReward->text = std::to_string(GameVariables::OPTIONAL_REWARD);
  Game().hermes().SetLocalized(txtLevelTLE, "EVENT_DETAIL_LEVEL_INFO");
  Game().hermes().SetLocalized(txtRewardTLE, "EVENT_DETAIL_REWARD");
  Game().hermes().SetLocalized(txtCapsSeasonal, "EVENT_DETAIL_MISSION_EVENT");
  if (engine::Element* caption = element()->Find("panelUI/panelSeasonal/txtTrophiesCaption")) {
    Game().hermes().SetLocalized(caption->GetComponent<engine::Text>(), "EVENT_DETAIL_TROPHIES");
  }
  Game().hermes().SetLocalizedChild(btnInfo, "label", "EVENT_DETAIL_INFO");
  Game().hermes().SetLocalizedChild(btnRewards, "label", "EVENT_DETAIL_REWARD_BTN");
  if (engine::Element* title = element()->Find("txtTitle")) Game().hermes().SetLocalized(title->GetComponent<engine::Text>(), "HOME_BTN_EVENTS");
}

void Events::Start() {
  AddSceneStack(true);
  Gaia& gaia = Game().gaia();
  gaia.AddPopup(std::string(GameVariables::POPUP_INFO_EVENT), popupInfo);
  gaia.AddPopup(std::string(GameVariables::POPUP_NEC), popupNEC);
  if (txtEnergy != nullptr) txtEnergy->text = std::to_string(Game().store().playerEnergies);
  UpdateUI(OpeningTab());
  PopupNEC::ShowEnergyMissingAfterResult(Game(), popupNEC);
}

GameType Events::OpeningTab() {
  if (const auto played = std::exchange(Game().shared().eventsTab, std::nullopt)) return *played;
  const EventsManager& events = Game().events();
  if (events.eventTLE) return GameType::EVENT_GAME_TLE;
  // The seasonal tab shows the running season, or the reward still waiting from an ended one.
  const bool seasonShows = events.eventSeasonal || Game().save().playerData.SeasonalClaimable() == 1;
  return seasonShows ? GameType::EVENT_GAME_SEASONAL : GameType::EVENT_GAME_TLE;
}

void Events::UpdateUI(GameType gameType) {
  const bool seasonal = gameType == GameType::EVENT_GAME_SEASONAL;
  if (rbSeasonal != nullptr) rbSeasonal->SetIsOnWithoutNotify(seasonal);
  if (rbTLE != nullptr) rbTLE->SetIsOnWithoutNotify(!seasonal);
  selectedEvent.reset();
  UIHelper::Show(btnPlay, true);
  // What a start costs, on the button that spends it.
  if (engine::Element* cost = btnPlay != nullptr ? btnPlay->element()->Find("cost/txtCost") : nullptr) {
    if (auto* amount = cost->GetComponent<engine::Text>()) amount->text = std::to_string(MatchReplay::EnergyCost(gameType));
  }
  UIHelper::Show(btnClaim, false);
  UIHelper::Show(txtWasClaimed, false);
  UIHelper::Show(panelTLE, false);
  UIHelper::Show(panelSeasonal, false);
  const EventsManager& events = Game().events();
  if (!seasonal && events.eventTLE) {
    selectedEvent = events.eventTLE;
    SetDataTLE();
    UIHelper::Show(panelTLE, true);
  }
  if (seasonal && events.eventSeasonal) {
    selectedEvent = events.eventSeasonal;
    SetDataSeasonal();
    UIHelper::Show(panelSeasonal, true);
    ShowSeasonState();
  }
  const DataPlayerBase& record = Game().save().playerData;
  if (selectedEvent) {
    ShowSelectedEvent();
    if (!seasonal || record.EventSaved() == selectedEvent->eventType) return;
  } else {
    UIHelper::Show(panelUI, false);
    UIHelper::Show(panelEventEnded, false);
    UIHelper::Show(txtNoEvent, true);
    if (!seasonal) return;
  }
  // A season that is not the record's, or none at all: a reward still waiting from the record's
  // own season is paid out here instead.
  if (record.SeasonalClaimable() == 1) {
    UIHelper::Show(panelUI, false);
    UIHelper::Show(txtNoEvent, false);
    UIHelper::Show(panelEventEnded, true);
  }
}

void Events::ShowSeasonState() {
  const DataPlayerBase& record = Game().save().playerData;
  if (record.EventSaved() != selectedEvent->eventType) return;
  const int state = record.SeasonalClaimable();
  UIHelper::Show(btnPlay, state == 0);
  UIHelper::Show(btnClaim, state == 1);
  UIHelper::Show(txtWasClaimed, state == 2);
}

void Events::ShowSelectedEvent() {
  UIHelper::Show(panelUI, true);
  UIHelper::Show(txtNoEvent, false);
  UIHelper::Show(panelEventEnded, false);
  if (imgEvent != nullptr) imgEvent->path = EventsManager::GetBannerEvent(selectedEvent->eventType).value_or("");
  // A reserved kind has no text keys: its title and description stay empty.
  if (txtTittleEvent != nullptr) txtTittleEvent->text = selectedEvent->title.empty() ? "" : Localized(selectedEvent->title);
  if (txtDescEvent != nullptr) {
    txtDescEvent->text = selectedEvent->description.empty() ? "" : Localized(selectedEvent->description);
  }
  const auto end = vastion::TimeHelper::ConvertStringToDate(selectedEvent->eventEnd);
  if (txtRemainingEventTime != nullptr) {
    txtRemainingEventTime->text = end ? RemainingText(Game().hermes(), *end, Game().events().Now()) : "";
  }
}

std::string Events::RemainingText(const vastion::Hermes& hermes, engine::DateTime end, engine::DateTime now) {
  // An event picked at the start of the run may end while the game stays open: none left then.
  const auto seconds =
      std::max<std::int64_t>(0, vastion::TimeHelper::GetRemainingTimeCustom(end, now).ticks / engine::TimeSpan::TicksPerSecond);
  const long long days = seconds / 86400;
  const long long hours = seconds / 3600 % 24;
  const long long minutes = seconds / 60 % 60;
  if (days <= 0) return hermes.GetString("EVENT_REMAINING_2", std::to_string(hours), std::to_string(minutes));
  return hermes.GetString("EVENT_REMAINING_1", std::to_string(days), std::to_string(hours));
}

std::string Events::Localized(const std::string& key) const { return Game().hermes().GetString(key); }

std::string Events::DifficultyText(const vastion::Hermes& hermes, int pairs) {
  if (pairs < 8) return hermes.GetString("FREE_MODE_EASY");
  if (pairs > 14) return hermes.GetString("FREE_MODE_HARD");
  return hermes.GetString("FREE_MODE_NORMAL");
}

void Events::SetDataTLE() {
  if (txtLevelTLEVal != nullptr) txtLevelTLEVal->text = DifficultyText(Game().hermes(), selectedEvent->pairTLE);
  if (txtRewardTLEVal != nullptr) txtRewardTLEVal->text = std::to_string(selectedEvent->rewardTLE);
}

void Events::SetDataSeasonal() {
  const std::int32_t target = selectedEvent->missionCapsSeasonal;
  const std::int32_t trophies = Game().store().playerTrophies;
  if (txtCapsSeasonalVal != nullptr) txtCapsSeasonalVal->text = std::to_string(target);
  if (txtPlayerTrophies != nullptr) txtPlayerTrophies->text = std::to_string(trophies);
  SaveManager& save = Game().save();
  // Only a season still collecting reaches its target here; a claimed one stays claimed.
  if (target > 0 && trophies == target && save.playerData.SeasonalClaimable() == 0 &&
      save.playerData.EventSaved() == selectedEvent->eventType) {
    save.playerData.SetSeasonalClaimable(1);
    save.UpdatePlayerData();
  }
}

void Events::OnButtonPlay() {
  if (!selectedEvent) return;
  const bool seasonal = selectedEvent->eventType != vastion::Enums::EventsType::TIME_LIMITED_EVENT_RUSH_GOLD;
  const int cost = seasonal ? EnergySeasonal : EnergyTLE;
  const std::int32_t energy = Game().store().playerEnergies;
  if (energy - cost < 0) {
    if (popupNEC != nullptr) popupNEC->ShowNEC(cost - energy, vastion::Enums::Currencies::EG);
    Game().gaia().OpenPopup(std::string(GameVariables::POPUP_NEC));
    return;
  }
  SharedData& shared = Game().shared();
  shared.loadingType = EnumsGame::LoadingType::LOADING_TO_ACTION_PHASE;
  shared.eventsTab = seasonal ? GameType::EVENT_GAME_SEASONAL : GameType::EVENT_GAME_TLE;
  ActionPhaseManager& match = Game().actionPhase();
  if (seasonal) {
    match.gameType = GameType::EVENT_GAME_SEASONAL;
  } else {
    match.gameType = GameType::EVENT_GAME_TLE;
    Mission mission;
    mission.SetLevelPair(selectedEvent->pairTLE);
    match.selectedMission = mission;
    match.rewards = selectedEvent->rewardTLE;
  }
  Game().calliope().PlaySFX(0);
  Game().gaia().OnButtonChangeScene("Loading");
}

engine::Task Events::OnButtonClaimEnded() {
  Game().calliope().PlaySFX(0);
  const EventsManager& events = Game().events();
  SaveManager& save = Game().save();
  save.playerData.SetEventSaved(events.eventSeasonal ? events.eventSeasonal->eventType : vastion::Enums::EventsType::NONE);
  save.playerData.SetSeasonalClaimable(0);
  save.UpdatePlayerData();
  StoreManager& store = Game().store();
  std::vector<StoreManager::Grant> grants{
      {"giftGold", std::nullopt, GameVariables::OPTIONAL_REWARD, "SEASONAL REWARDS OPTIONAL CHOOSED"},
      {"substractVC", vastion::Enums::Currencies::TR, store.playerTrophies, ""}};
  bool granted = false;
  co_await store.Claim(std::move(grants), granted);
  // The service's copy of the record wins at the next start: left with the waiting reward
  // there, the fallback gold would be paid once more.
  co_await Game().pandora().playerPandora->SavePlayerDataOnline();
  if (txtEnergy != nullptr) txtEnergy->text = std::to_string(Game().store().playerEnergies);
  UpdateUI(OpeningTab());
}

void Events::OnPopupInfo() {
  if (popupInfo != nullptr) popupInfo->ShowInfoHelp();
  Game().gaia().OpenPopup(std::string(GameVariables::POPUP_INFO_EVENT));
}

void Events::OnPopupRewards() {
  if (popupInfo != nullptr && selectedEvent) popupInfo->ShowRewardsInfo(*selectedEvent);
  Game().gaia().OpenPopup(std::string(GameVariables::POPUP_INFO_EVENT));
}

}  // namespace pairly
