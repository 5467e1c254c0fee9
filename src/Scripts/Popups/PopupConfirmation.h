#pragma once
// A yes/no question. By default it asks whether to quit the match (yes leaves through the
// loading screen, no goes back to the pause menu); CustomConfirmation turns it into a
// question of the caller's with a step-wise task for yes; AskToSpend asks it before a purchase.
#include <cstdint>
#include <functional>
#include <string>

#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Enums.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupConfirmation : public GamePopup {
 public:
  using YesAction = std::function<engine::Task()>;
  using NoAction = std::function<void()>;

  engine::Text* txtConfirmation = nullptr;
  engine::Button* btnYesExit = nullptr;
  engine::Button* btnNoExit = nullptr;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}

  void OnYesExit();
  void OnNoExit();
  // From now on yes closes the popup and starts `actionYes` on it, no closes it and runs
  // `actionNo` when given, and the question reads `customText`.
  void CustomConfirmation(YesAction actionYes, const std::string& customText, NoAction actionNo = nullptr);
  // The question before spending: "Buy `gives` for `price`? You will have `balanceAfter`
  // left.", answered with Buy or Cancel; Buy starts `actionBuy`.
  void AskToSpend(YesAction actionBuy, const std::string& gives, std::int32_t price, vastion::Enums::Currencies currency,
                  std::int32_t balanceAfter);

  // "70 gold", "1 card-back fragment": an amount with its currency's name.
  static std::string AmountText(const vastion::Hermes& hermes, std::int64_t amount, vastion::Enums::Currencies currency);

 private:
  void OnYesButton();
  void SetCaptions();

  YesAction m_actionYes;
  NoAction m_actionNo;
  engine::TaskHandle m_customTask;
};

}  // namespace pairly
