#include "Scripts/Layouts/Profile.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Platforms/PlatformsManager.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {
namespace {

using vastion::Gaia;
using vastion::Hermes;
using vastion::UIHelper;

const vastion::AndroidPlatform& Platform(const GameContext& game) { return *game.platforms().androidPlatform; }

// Runs as a coroutine, so the wait does not block the screen. ShowNotice keeps its handle to be
// able to stop it before the text is hidden.
engine::Task HideAfter(engine::Text* text, double seconds) {
  co_await engine::WaitSeconds{seconds};
  UIHelper::Show(text, false);
}

}  // namespace

void Profile::Awake() {
  BindFields();
  SetTexts();
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  Game().gaia().BindSceneButton(btnAchievements, "Achievements");
  if (btnGoogleAchievements != nullptr) btnGoogleAchievements->onClick.AddListener([this] { OnGoogleAchievements(); });
  if (btnChangeBC != nullptr) btnChangeBC->onClick.AddListener([this] { OnChangeButton(true); });
  if (btnChangeBG != nullptr) btnChangeBG->onClick.AddListener([this] { OnChangeButton(false); });
}

void Profile::BindFields() {
  engine::FieldBinder bind(*element(), "Profile");
  btnBack = bind.Get<engine::Button>("btnBack");
  txtGold = bind.Get<engine::Text>("balances/gold/txtGold");
  txtFragCard = bind.Get<engine::Text>("balances/fragCard/txtFragCard");
  txtFragBackground = bind.Get<engine::Text>("balances/fragBackground/txtFragBackground");
  txtFragCardLabel = bind.Get<engine::Text>("balances/fragCard/txtFragCardLabel");
  txtFragBackgroundLabel = bind.Get<engine::Text>("balances/fragBackground/txtFragBackgroundLabel");
  txtEnergy = bind.Get<engine::Text>("balances/energy/txtEnergy");
  txtBC = bind.Get<engine::Text>("items/backCard/txtBC");
  imgBC = bind.Get<engine::Image>("items/backCard/imgBC");
  btnChangeBC = bind.Get<engine::Button>("items/backCard/btnChangeBC");
  txtBG = bind.Get<engine::Text>("items/background/txtBG");
  imgBG = bind.Get<engine::Image>("items/background/imgBG");
  btnChangeBG = bind.Get<engine::Button>("items/background/btnChangeBG");
  btnAchievements = bind.Get<engine::Button>("achievements/btnAchievements");
  btnGoogleAchievements = bind.Get<engine::Button>("achievements/btnGoogleAchievements");
  txtNotice = bind.Get<engine::Text>("txtNotice");
}

void Profile::SetTexts() {
  Game().hermes().SetLocalized(txtBC, "PROFILE_BACK_CARD");
  Game().hermes().SetLocalized(txtFragCardLabel, "PROFILE_FRAGMENTS_BACK_CARD");
  Game().hermes().SetLocalized(txtFragBackgroundLabel, "PROFILE_FRAGMENTS_BACKGROUND");
  Game().hermes().SetLocalized(txtBG, "PROFILE_BACKGROUND");
  Game().hermes().SetLocalizedChild(btnChangeBC, "label", "PROFILE_CHANGE_AVATAR_BTN");
  Game().hermes().SetLocalizedChild(btnChangeBG, "label", "PROFILE_CHANGE_AVATAR_BTN");
  Game().hermes().SetLocalizedChild(btnAchievements, "label", "PROFILE_ACHIEVEMENTS_BTN");
  Game().hermes().SetLocalizedChild(btnGoogleAchievements, "label", "PROFILE_GAME_SERVICES_ACHIEVEMENTS_BTN");
  Game().hermes().SetLocalized(txtNotice, "PROFILE_GAME_SERVICES_NOT_AVAILABLE");
  if (engine::Element* title = element()->Find("txtTitle")) Game().hermes().SetLocalized(title->GetComponent<engine::Text>(), "HOME_BTN_PROFILE");
}

void Profile::Start() {
  UIHelper::Show(btnGoogleAchievements, Platform(Game()).isPlayGameLoginSuccess);
  UIHelper::Show(txtNotice, false);
  AddSceneStack(true);
  const StoreManager& store = Game().store();
  if (txtGold != nullptr) txtGold->text = std::to_string(store.playerGolds);
  if (txtFragCard != nullptr) txtFragCard->text = std::to_string(store.playerFragCard);
  if (txtFragBackground != nullptr) txtFragBackground->text = std::to_string(store.playerFragBackground);
  if (txtEnergy != nullptr) txtEnergy->text = std::to_string(store.playerEnergies);
  dataPlayer = Game().save().playerData;
  if (imgBC != nullptr) imgBC->path = ActionPhaseManager::GetBackCard(dataPlayer.BackCard()).value_or("");
  if (imgBG != nullptr) imgBG->path = ActionPhaseManager::GetBackground(dataPlayer.BackgroundAP(), true).value_or("");
}

void Profile::OnChangeButton(bool isBC) {
  Game().shared().storeType = isBC ? EnumsGame::StoreItemType::BACK_CARD_ITEM : EnumsGame::StoreItemType::BACKGROUND_ITEM;
  Game().gaia().OnButtonChangeScene("ChangeAPSettings");
}

void Profile::OnGoogleAchievements() {
  Game().calliope().PlaySFX(0);
  vastion::AndroidPlatform& platform = *Game().platforms().androidPlatform;
  // The overview belongs to a signed-in game-services account; without one the press says so
  // rather than doing nothing.
  if (!platform.isPlayGameLoginSuccess) {
    ShowNotice();
    return;
  }
  platform.ShowAchievementsUI();
}

void Profile::ShowNotice() {
  UIHelper::Show(txtNotice, true);
  // The earlier countdown must be stopped before a new one starts. With presses at 0 and 2
  // seconds, the first would otherwise hide the notice at 3, only one second after the second
  // press; stopped, the notice stays until 5.
  StopCoroutine(m_notice);
  m_notice = StartCoroutine(HideAfter(txtNotice, NoticeSeconds));
}

}  // namespace pairly
