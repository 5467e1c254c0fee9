#pragma once
// The error popup: a description of the backend failure and a Retry button.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace vastion {

class PopupError : public PopupBase {
 public:
  engine::Button* btnRetry = nullptr;
  engine::Text* txtTitle = nullptr;  // may be absent
  engine::Text* txtDesc = nullptr;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}
};

}  // namespace vastion
