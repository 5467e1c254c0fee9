#pragma once
// The end of a match: the win half with the reward (gold, or trophies in a seasonal match,
// nothing in free mode) or the loss half. Either OK button goes back through the loading
// screen.
#include "Engine/Core/Element.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/EnumsGame.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupResult : public vastion::PopupBase {
 public:
  engine::Element* objWin = nullptr;
  engine::Element* objLose = nullptr;
  engine::Image* imgGold = nullptr;
  engine::Image* imgTrophy = nullptr;
  engine::Text* txtTitle = nullptr;
  engine::Text* txtReward = nullptr;
  engine::Text* txtValue = nullptr;
  engine::Button* btnOKWin = nullptr;
  engine::Text* txtLose = nullptr;
  engine::Text* txtDetailLose = nullptr;
  engine::Button* btnOKLose = nullptr;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}

  // The board calls one of these just before it opens the popup.
  void ShowWin(EnumsGame::GameType type);
  void ShowLose();
  void OnNextButton();
};

}  // namespace pairly
