#pragma once
// A yes/no question. By default it asks whether to quit the match (yes leaves through the
// loading screen, no goes back to the pause menu); CustomConfirmation turns it into a
// question of the caller's with a step-wise task for yes.
#include <functional>
#include <string>

#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupConfirmation : public vastion::PopupBase {
 public:
  using YesAction = std::function<engine::Task()>;

  engine::Text* txtConfirmation = nullptr;
  engine::Button* btnYesExit = nullptr;
  engine::Button* btnNoExit = nullptr;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}

  void OnYesExit();
  void OnNoExit();
  // From now on yes closes the popup and starts `actionYes` on it, and the question reads
  // `customText`.
  void CustomConfirmation(YesAction actionYes, const std::string& customText);

 private:
  void OnYesButton();
  void SetCaptions();

  YesAction m_actionYes;
  engine::TaskHandle m_customTask;
};

}  // namespace pairly
