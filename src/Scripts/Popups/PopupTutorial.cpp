#include "Scripts/Popups/PopupTutorial.h"

#include "Engine/Layout/FieldBinder.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"

namespace pairly {

void PopupTutorial::Awake() {
  engine::FieldBinder bind(*element(), "PopupTutorial");
  txtTuto = bind.Get<engine::Text>("txtTuto");
  btnPlay = bind.Get<engine::Button>("btnPlay");
  const vastion::Hermes& hermes = Game().hermes();
  if (txtTuto != nullptr) txtTuto->text = hermes.GetString("TUTORIAL_POPUP");
  if (btnPlay == nullptr) return;
  if (auto* label = btnPlay->element()->GetComponentInChildren<engine::Text>()) {
    label->text = hermes.GetString("FREE_MODE_BTN_PLAY");
  }
  btnPlay->onClick.AddListener([this] { Game().gaia().ClosePopup(); });
}

}  // namespace pairly
