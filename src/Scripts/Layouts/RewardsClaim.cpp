#include "Scripts/Layouts/RewardsClaim.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {
namespace {

using vastion::Gaia;
using EnumsGame::BackCardImage;
using EnumsGame::BackgroundAPImage;
using vastion::UIHelper;

std::shared_ptr<StoreItemObject> ItemOf(const GameContext& game, int reward) {
  const EventsManager& events = game.events();
  const StoreManager& store = game.store();
  if (reward == RewardsClaim::BACK_CARD) return store.SearchItem(events.BCRewardEvent, BackgroundAPImage::NO_DEFINED);
  return store.SearchItem(BackCardImage::NO_DEFINED, events.BGRewardEvent);
}

bool InCatalog(const GameContext& game, int reward) {
  const auto item = ItemOf(game, reward);
  return item != nullptr && item->CatalogItem() != nullptr;
}

bool IsOwned(const GameContext& game, int reward) {
  const auto item = ItemOf(game, reward);
  return item != nullptr && item->IsOwned();
}

}  // namespace

void RewardsClaim::Awake() {
  engine::FieldBinder bind(*element(), "RewardsClaim");
  popupConfirmation = bind.Get<PopupConfirmation>("popupConfirmation");
  popupErrorPlayfab = bind.Find("popupErrorPlayfab");
  loading = bind.Find("loading");
  btnBack = bind.Get<engine::Button>("btnBack");
  txtTittle = bind.Get<engine::Text>("txtTittle");
  txtInfo = bind.Get<engine::Text>("txtInfo");
  imgBG = bind.Get<engine::Image>("items/rewardBG/imgBG");
  txtOwnedBG = bind.Get<engine::Text>("items/rewardBG/txtOwnedBG");
  btnSelectBG = bind.Get<engine::Button>("items/rewardBG/btnSelectBG");
  imgBC = bind.Get<engine::Image>("items/rewardBC/imgBC");
  txtOwnedBC = bind.Get<engine::Text>("items/rewardBC/txtOwnedBC");
  btnSelectBC = bind.Get<engine::Button>("items/rewardBC/btnSelectBC");
  txtInfoOpt = bind.Get<engine::Text>("txtInfoOpt");
  txtOptVal = bind.Get<engine::Text>("rewardGold/txtOptVal");
  btnSelectOpt = bind.Get<engine::Button>("rewardGold/btnSelectOpt");

  Game().hermes().SetLocalized(txtTittle, "EVENT_DETAIL_REWARD_BTN");
  Game().hermes().SetLocalized(txtInfo, "REWARDS_INFO_MANDATORY");
  Game().hermes().SetLocalized(txtInfoOpt, "REWARDS_INFO_OPTIONAL");
  Game().hermes().SetLocalized(txtOwnedBG, "PROFILE_OWNED");
  Game().hermes().SetLocalized(txtOwnedBC, "PROFILE_OWNED");
  for (const engine::Button* button : {btnSelectBG, btnSelectBC, btnSelectOpt}) Game().hermes().SetLocalizedChild(button, "label", "PROFILE_BTN_SELECT");
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  if (btnSelectBG != nullptr) btnSelectBG->onClick.AddListener([this] { OnSelect(BACKGROUND); });
  if (btnSelectBC != nullptr) btnSelectBC->onClick.AddListener([this] { OnSelect(BACK_CARD); });
  if (btnSelectOpt != nullptr) btnSelectOpt->onClick.AddListener([this] { OnSelect(GOLD); });
}

void RewardsClaim::Start() {
  AddSceneStack(true);
  Game().gaia().AddPopup(std::string(GameVariables::POPUP_CONFIRMATION), popupConfirmation);
  if (loading != nullptr) loading->SetActive(false);
  if (popupErrorPlayfab != nullptr) popupErrorPlayfab->SetActive(false);
  SetData();
  CheckOwnedItem();
}

void RewardsClaim::SetData() {
  if (txtOptVal != nullptr) txtOptVal->text = std::to_string(GameVariables::OPTIONAL_REWARD);
  EventsManager& events = Game().events();
  const auto type = events.eventSeasonal ? events.eventSeasonal->eventType : vastion::Enums::EventsType::NONE;
  if (imgBG != nullptr) imgBG->path = events.GetBGRewardEvent(type).value_or("");
  if (imgBC != nullptr) imgBC->path = events.GetBCRewardEvent(type).value_or("");
}

void RewardsClaim::CheckOwnedItem() {
  // An item the catalog does not sell can be neither bought nor owned: it shows without either.
  const bool ownedBG = IsOwned(Game(), BACKGROUND);
  const bool ownedBC = IsOwned(Game(), BACK_CARD);
  UIHelper::Show(txtOwnedBG, ownedBG);
  UIHelper::Show(btnSelectBG, !ownedBG && InCatalog(Game(), BACKGROUND));
  UIHelper::Show(txtOwnedBC, ownedBC);
  UIHelper::Show(btnSelectBC, !ownedBC && InCatalog(Game(), BACK_CARD));
}

void RewardsClaim::OnSelect(int reward) {
  Game().calliope().PlaySFX(0);
  if (popupConfirmation != nullptr) {
    popupConfirmation->CustomConfirmation([this, reward] { return OnSelectProcess(reward); },
                                          Game().hermes().GetString("REWARDS_POPUP_CONFIRMATION"));
  }
  Game().gaia().OpenPopup(std::string(GameVariables::POPUP_CONFIRMATION));
}

engine::Task RewardsClaim::OnSelectProcess(int reward) {
  if (reward == GOLD) {
    const EventsManager& events = Game().events();
    const std::int32_t target = events.eventSeasonal ? events.eventSeasonal->missionCapsSeasonal : 0;
    std::vector<StoreManager::Grant> grants{
        {"giftGold", std::nullopt, GameVariables::OPTIONAL_REWARD, "SEASONAL REWARDS OPTIONAL CHOOSED"},
        {"substractVC", vastion::Enums::Currencies::TR, target, ""}};
    bool granted = false;
    co_await Game().store().Claim(std::move(grants), granted);
  } else {
    // A refused purchase (too few trophies) leaves the reward claimable: nothing below runs.
    const auto item = ItemOf(Game(), reward);
    if (item == nullptr || item->CatalogItem() == nullptr) co_return;
    StoreManager::Purchase outcome = StoreManager::Purchase::Refused;
    co_await Game().store().Buy(item->CatalogItem(), vastion::Enums::Currencies::TR, outcome);
    if (outcome != StoreManager::Purchase::Bought) co_return;
  }
  Game().achievements().UpdateAchievement(EnumsGame::AchievementsList::ACHIEVEMENT_4_PLAY_SEASONAL, 1);
  SaveManager& save = Game().save();
  save.playerData.SetSeasonalClaimable(2);
  save.UpdatePlayerData();
  // The service's copy of the record wins at the next start: left at state 1 there, the reward
  // would be claimable once more.
  co_await Game().pandora().playerPandora->SavePlayerDataOnline();
  co_await engine::WaitSeconds{1};
  if (loading != nullptr) loading->SetActive(false);
  if (reward == GOLD || popupConfirmation == nullptr) {
    Game().gaia().BackHandling();
    co_return;
  }
  // The player's own card back or background stays in use unless they say otherwise.
  popupConfirmation->CustomConfirmation([this, reward] { return UseReward(reward); },
                                        Game().hermes().GetString(reward == BACK_CARD ? "REWARDS_USE_NOW_BC" : "REWARDS_USE_NOW_BG"),
                                        [this] { Game().gaia().BackHandling(); });
  Game().gaia().OpenPopup(std::string(GameVariables::POPUP_CONFIRMATION));
}

engine::Task RewardsClaim::UseReward(int reward) {
  SaveManager& save = Game().save();
  const EventsManager& events = Game().events();
  if (reward == BACK_CARD) save.playerData.SetBackCard(events.BCRewardEvent);
  if (reward == BACKGROUND) save.playerData.SetBackgroundAP(events.BGRewardEvent);
  save.UpdatePlayerData();
  co_await Game().pandora().playerPandora->SavePlayerDataOnline();
  Game().gaia().BackHandling();
}

}  // namespace pairly
