#pragma once
// Asks the player to rate the game in the platform's store. Rating keeps it away for good;
// closing it keeps it away until the game starts again.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupRate : public vastion::PopupBase {
 public:
  engine::Text* txtRate = nullptr;
  engine::Button* btnRate = nullptr;
  engine::Button* btnClose = nullptr;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}

  void OnRate();
  void OnCloseRate();
};

}  // namespace pairly
