#pragma once
// How to play, shown when the tutorial match starts.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupTutorial : public GamePopup {
 public:
  engine::Text* txtTuto = nullptr;
  engine::Button* btnPlay = nullptr;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}
};

}  // namespace pairly
