#pragma once
// A question before an account operation that changes which account the player plays on, or
// that offers another one: what happens to the account played now, a button named after what
// it does, and Cancel. Closing it any other way (the back key) counts as Cancel.
#include <functional>
#include <string>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupAccountSwitch : public GamePopup {
 public:
  engine::Text* txtQuestion = nullptr;
  engine::Button* btnGo = nullptr;
  engine::Button* btnCancel = nullptr;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override;

  // Opens the popup (registered under POPUP_ACCOUNT_SWITCH) with `question`; `goLabel` names
  // its main button. Exactly one of the two actions runs, once, after the popup has closed.
  void Ask(const std::string& question, const std::string& goLabel, std::function<void()> onGo,
           std::function<void()> onCancel = nullptr);

 private:
  void Answer(bool go);

  std::function<void()> m_onGo;
  std::function<void()> m_onCancel;
  bool m_asking = false;
};

}  // namespace pairly
