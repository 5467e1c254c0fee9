#include "Scripts/Popups/PopupConfirmation.h"

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/GameVariables.h"
#include "Scripts/SharedData.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"

namespace pairly {
namespace {

using vastion::Enums::Currencies;
using vastion::Gaia;

void Caption(engine::Button* button, const std::string& text) {
  if (button == nullptr) return;
  if (auto* label = button->element()->GetComponentInChildren<engine::Text>()) label->text = text;
}

}  // namespace

void PopupConfirmation::Awake() {
  engine::FieldBinder bind(*element(), "PopupConfirmation");
  txtConfirmation = bind.Get<engine::Text>("txtConfirmation");
  btnYesExit = bind.Get<engine::Button>("btnYesExit");
  btnNoExit = bind.Get<engine::Button>("btnNoExit");
  SetCaptions();
  if (txtConfirmation != nullptr) txtConfirmation->text = Game().hermes().GetString("POPUP_CONFIRMATION_EXIT");
  // One action per button for the popup's whole life; CustomConfirmation changes what yes
  // does, not how many things a press sets off.
  if (btnYesExit != nullptr) btnYesExit->onClick.AddListener([this] { OnYesButton(); });
  if (btnNoExit != nullptr) btnNoExit->onClick.AddListener([this] { OnNoExit(); });
}

void PopupConfirmation::OnYesExit() {
  Gaia& gaia = Game().gaia();
  gaia.ClosePopup();
  Game().shared().loadingType = EnumsGame::LoadingType::LOADING_BACK_TO_MENU;
  gaia.OnButtonChangeScene("Loading");
}

void PopupConfirmation::OnNoExit() {
  Gaia& gaia = Game().gaia();
  gaia.ClosePopup();
  if (m_actionNo) {
    // A copy: the action may ask another question, which replaces it.
    const NoAction action = m_actionNo;
    action();
    return;
  }
  if (m_actionYes) return;  // a question of the caller's: no only closes it
  // On a screen without a pause menu this finds nothing and opens nothing.
  gaia.OpenPopup(std::string(GameVariables::POPUP_IGM));
}

void PopupConfirmation::CustomConfirmation(YesAction actionYes, const std::string& customText, NoAction actionNo) {
  SetCaptions();
  if (txtConfirmation != nullptr) txtConfirmation->text = customText;
  m_actionYes = std::move(actionYes);
  m_actionNo = std::move(actionNo);
}

void PopupConfirmation::AskToSpend(YesAction actionBuy, const std::string& gives, std::int32_t price, Currencies currency,
                                   std::int32_t balanceAfter) {
  const vastion::Hermes& hermes = Game().hermes();
  const std::string question = hermes.GetString("PURCHASE_CONFIRM_BUY", gives, AmountText(hermes, price, currency)) + "\n" +
                               hermes.GetString("PURCHASE_CONFIRM_AFTER", AmountText(hermes, balanceAfter, currency));
  CustomConfirmation(std::move(actionBuy), question);
  Caption(btnYesExit, hermes.GetString("PROFILE_BTN_BUY"));
  Caption(btnNoExit, hermes.GetString("POPUP_BTN_CANCEL"));
}

std::string PopupConfirmation::AmountText(const vastion::Hermes& hermes, std::int64_t amount, Currencies currency) {
  return hermes.GetPlural("AMOUNT_" + std::string(vastion::Enums::CurrencyCode(currency)), amount);
}

void PopupConfirmation::OnYesButton() {
  // Either answer closes the question before its action runs: a key still current when the
  // screen is left would open the next board's confirmation at once and stop its clock.
  if (!m_actionYes) {
    OnYesExit();
    return;
  }
  // Asked again while the caller's task still runs: a second run would grant its reward twice.
  if (IsRunning(m_customTask)) return;
  Game().gaia().ClosePopup();
  m_customTask = StartCoroutine(m_actionYes());
}

void PopupConfirmation::SetCaptions() {
  const vastion::Hermes& hermes = Game().hermes();
  Caption(btnYesExit, hermes.GetString("POPUP_BTN_YES"));
  Caption(btnNoExit, hermes.GetString("POPUP_BTN_NO"));
}

}  // namespace pairly
