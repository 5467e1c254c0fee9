#include "Scripts/Popups/PopupAccountSwitch.h"

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/GameVariables.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"

namespace pairly {

void PopupAccountSwitch::Awake() {
  engine::FieldBinder bind(*element(), "PopupAccountSwitch");
  txtQuestion = bind.Get<engine::Text>("txtQuestion");
  btnGo = bind.Get<engine::Button>("btnGo");
  btnCancel = bind.Get<engine::Button>("btnCancel");
  Game().hermes().SetLocalizedChild(btnCancel, "label", "ACCOUNT_BTN_CANCEL");
  if (btnGo != nullptr) btnGo->onClick.AddListener([this] { Answer(true); });
  if (btnCancel != nullptr) btnCancel->onClick.AddListener([this] { Answer(false); });
}

void PopupAccountSwitch::Ask(const std::string& question, const std::string& goLabel, std::function<void()> onGo,
                             std::function<void()> onCancel) {
  if (txtQuestion != nullptr) txtQuestion->text = question;
  if (btnGo != nullptr) {
    if (auto* label = btnGo->element()->GetComponentInChildren<engine::Text>()) label->text = goLabel;
  }
  Game().hermes().SetLocalizedChild(btnCancel, "label", "ACCOUNT_BTN_CANCEL");
  m_onGo = std::move(onGo);
  m_onCancel = std::move(onCancel);
  m_asking = true;
  Game().gaia().OpenPopup(std::string(GameVariables::POPUP_ACCOUNT_SWITCH));
}

void PopupAccountSwitch::ClosePopup() {
  // Closed by the back key while asking: the player said no.
  if (m_asking) Answer(false);
}

void PopupAccountSwitch::Answer(bool go) {
  if (!m_asking) return;
  m_asking = false;
  vastion::Gaia& gaia = Game().gaia();
  if (gaia.IsSpecificPopupOpen(std::string(GameVariables::POPUP_ACCOUNT_SWITCH))) gaia.ClosePopup();
  // Moved out first: the action may ask again.
  auto action = std::move(go ? m_onGo : m_onCancel);
  m_onGo = nullptr;
  m_onCancel = nullptr;
  if (action) action();
}

}  // namespace pairly
