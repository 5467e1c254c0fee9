#pragma once
// The start popup of a campaign mission: its pairs, its time limit and, once it has been won,
// its best time; and Play, which checks the energy, records the match, shows an interstitial
// advert when one is ready and opens the loading screen.
#include "Engine/Core/Element.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Base/Mission.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupStart : public GamePopup {
 public:
  engine::Button* btnPlay = nullptr;
  engine::Button* btnClose = nullptr;
  engine::Text* txtInfo = nullptr;
  engine::Text* txtPair = nullptr;
  engine::Text* txtTime = nullptr;
  engine::Text* txtTitle = nullptr;
  engine::Text* txtCost = nullptr;
  engine::Text* txtBest = nullptr;

  void Awake() override;
  void OpenPopup() override;
  void ClosePopup() override {}

  // Called by the campaign screen before it opens the popup: the mission, and the screen's
  // not-enough-currency popup element.
  void SetMission(const Mission& mission, engine::Element* popupNEC);
  void OnPlayButton(const Mission& mission);
  void OnPlayAfterAds();

 private:
  Mission m_mission;
  engine::Ref<engine::Element> objPopupNEC;
};

}  // namespace pairly
