#include "Scripts/Popups/PopupStart.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/CampaignBestTimes.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/Popups/PopupNEC.h"
#include "Scripts/SharedData.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Utils/TimeHelper.h"

namespace pairly {
namespace {

using vastion::AdsManager;
using vastion::Gaia;

// What one campaign match costs.
constexpr int EnergyCost = 1;

}  // namespace

void PopupStart::Awake() {
  engine::FieldBinder bind(*element(), "PopupStart");
  btnPlay = bind.Get<engine::Button>("btnPlay");
  btnClose = bind.Get<engine::Button>("btnClose");
  txtInfo = bind.Get<engine::Text>("txtInfo");
  txtPair = bind.Get<engine::Text>("txtPair");
  txtTime = bind.Get<engine::Text>("txtTime");
  txtTitle = bind.Get<engine::Text>("txtTitle");
  txtCost = bind.Get<engine::Text>("txtCost");
  txtBest = bind.Get<engine::Text>("txtBest");

  const vastion::Hermes& hermes = Game().hermes();
  if (txtInfo != nullptr) txtInfo->text = hermes.GetString("CAMPAIGN_LEVEL_INFO");
  if (btnPlay != nullptr) {
    if (auto* label = btnPlay->element()->GetComponentInChildren<engine::Text>()) {
      label->text = hermes.GetString("FREE_MODE_BTN_PLAY");
    }
    // The mission is read at the press, so the popup plays the mission it was last given.
    btnPlay->onClick.AddListener([this] { OnPlayButton(m_mission); });
  }
  if (btnClose != nullptr) btnClose->onClick.AddListener([this] { Game().gaia().ClosePopup(); });
}

// Only stores the values; the texts change in OpenPopup, so this has to be called before the popup
// opens.
void PopupStart::SetMission(const Mission& mission, engine::Element* popupNEC) {
  m_mission = mission;
  objPopupNEC = popupNEC;
}

void PopupStart::OpenPopup() {
  const vastion::Hermes& hermes = Game().hermes();
  if (txtTitle != nullptr) txtTitle->text = hermes.GetString("CAMPAIGN_MISSION_TITLE", std::to_string(m_mission.MissionID()));
  if (txtCost != nullptr) txtCost->text = hermes.GetString("CAMPAIGN_ENERGY_COST", std::to_string(EnergyCost));
  if (txtPair != nullptr) txtPair->text = hermes.GetString("CAMPAIGN_PAIRS", std::to_string(m_mission.LevelPair()));
  if (txtTime != nullptr) {
    const int seconds = vastion::TimeHelper::TimeConvertToInt(m_mission.TimeComplete());
    txtTime->text = hermes.GetString("CAMPAIGN_TIME", std::to_string(seconds));
  }
  if (txtBest != nullptr) {
    const auto best = CampaignBestTimes::Load(Game().hestia()).Of(m_mission);
    txtBest->element()->SetActive(best.has_value());
    txtBest->text = best ? hermes.GetString("CAMPAIGN_BEST_TIME", vastion::TimeHelper::MinSecText(*best)) : "";
  }
}

void PopupStart::OnPlayButton(const Mission& mission) {
  Gaia& gaia = Game().gaia();
  const int energy = Game().store().playerEnergies;
  if (energy < EnergyCost) {
    gaia.ClosePopup();
    if (engine::Element* necElement = objPopupNEC.get()) {
      if (auto* nec = necElement->GetComponent<PopupNEC>()) nec->ShowNEC(EnergyCost - energy, vastion::Enums::Currencies::EG);
    }
    gaia.OpenPopup(std::string(GameVariables::POPUP_NEC));
    return;
  }
  Game().shared().loadingType = EnumsGame::LoadingType::LOADING_TO_ACTION_PHASE;
  ActionPhaseManager& match = Game().actionPhase();
  match.gameType = EnumsGame::GameType::CAMPAIGN_GAME;
  match.selectedMission = mission;
  Game().calliope().PlaySFX(0);

  AdsManager& ads = Game().ads();
  if (!ads.IsInterstitialAdsReady()) {
    OnPlayAfterAds();
    return;
  }
  // The advert closes later, perhaps after this popup's screen is gone.
  engine::Ref<PopupStart> self(this);
  ads.SetCallbackAfterWatch([self] {
    if (self) self->OnPlayAfterAds();
  });
  ads.ShowInterstitialAds();
}

void PopupStart::OnPlayAfterAds() {
  Game().ads().LoadInterstitialAds();
  Game().gaia().GoToScene("Loading");
}

}  // namespace pairly
