#include "Scripts/Popups/PopupAdsReward.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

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
  // The flag is tested here and not in OnClaimTask, so starting the task directly bypasses the
  // guard.
  if (m_claiming) return;
  StartCoroutine(OnClaimTask());
}

engine::Task PopupAdsReward::OnClaimTask() {
  m_claiming = true;
  Game().calliope().PlaySFX(0);
  bool granted = false;
  // Named before it is awaited: g++ 12 cannot hold a braced list across a co_await.
  std::vector<StoreManager::Grant> grants{{"giftGold", std::nullopt, GameVariables::ADS_REWARDS, "ADS REWARDS"}};
  co_await Game().store().Claim(std::move(grants), granted);
  m_claiming = false;
  // A grant that did not reach the service (its error is shown) leaves the watched video's
  // reward here to claim again, rather than dropping gold the player was told they earned.
  if (!granted) co_return;
  Game().ads().SetAsFinishWatch(false);
  Game().gaia().ClosePopup();
  if (OnClaimCB) OnClaimCB();
}

}  // namespace pairly
