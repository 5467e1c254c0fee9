#include "Scripts/Popups/PopupAdsReward.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Pandora.h"

namespace pairly {

void PopupAdsReward::Awake() {
  engine::FieldBinder bind(*element(), "PopupAdsReward");
  btnClaim = bind.Get<engine::Button>("btnClaim");
  txtInfo = bind.Get<engine::Text>("txtInfo");
  txtValue = bind.Get<engine::Text>("txtValue");
  Game().hermes().SetLocalized(txtInfo, "POPUP_AP_EARN");
  if (txtValue != nullptr) txtValue->text = std::to_string(GameVariables::ADS_REWARDS);
  Game().hermes().SetLocalizedChild(btnClaim, "label", "POPUP_BTN_OK");
  if (btnClaim != nullptr) btnClaim->onClick.AddListener([this] { OnClaim(); });
}

void PopupAdsReward::OnClaim() {
  if (m_claiming) return;
  StartCoroutine(OnClaimTask());
}

engine::Task PopupAdsReward::OnClaimTask() {
  m_claiming = true;
  Game().calliope().PlaySFX(0);
  Game().pandora().cloudScript->CloudScriptRun("giftGold", GameVariables::ADS_REWARDS, "ADS REWARDS");
  co_await Game().store().UpdatePlayerInventories();
  Game().ads().SetAsFinishWatch(false);
  Game().gaia().ClosePopup();
  m_claiming = false;
  if (OnClaimCB) OnClaimCB();
}

}  // namespace pairly
