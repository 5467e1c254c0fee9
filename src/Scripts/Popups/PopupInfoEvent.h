#pragma once
// The events screen's popup: the season's help texts, or the two reward items of an event.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Enums.h"
#include "Vastion/Gaia/Base/PopupBase.h"
#include "Vastion/Pandora/Base/EventObject.h"

namespace pairly {

class PopupInfoEvent : public GamePopup {
 public:
  engine::Element* panelReward = nullptr;
  engine::Element* panelInfo = nullptr;
  engine::Text* txtRewardInfo = nullptr;
  engine::Text* txtHelpInfo = nullptr;
  engine::Text* txtHelp1 = nullptr;
  engine::Text* txtHelp2 = nullptr;
  engine::Text* txtHelp3 = nullptr;
  engine::Text* txtHelp4 = nullptr;
  engine::Image* imageBG = nullptr;
  engine::Image* imageBC = nullptr;
  engine::Text* txtGoldReward = nullptr;
  engine::Button* btnClose = nullptr;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}

  void ShowInfoHelp();
  // The card back and background `event` rewards, and the gold that may be taken instead.
  void ShowRewardsInfo(const vastion::EventObject& event);
};

}  // namespace pairly
