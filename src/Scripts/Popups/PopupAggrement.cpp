#include "Scripts/Popups/PopupAggrement.h"

#include "Engine/Layout/FieldBinder.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Utils/LinkNotOpened.h"

namespace pairly {

void PopupAggrement::Awake() {
  engine::FieldBinder bind(*element(), "PopupAggrement");
  btnAgree = bind.Get<engine::Button>("btnAgree");
  btnEULA = bind.Get<engine::Button>("btnEULA");
  btnPP = bind.Get<engine::Button>("btnPP");
  btnTOC = bind.Get<engine::Button>("btnTOC");
  txtLinkNotOpened = bind.Get<engine::Text>("txtLinkNotOpened");
  vastion::LinkNotOpened::Listen(*this, [this](const std::string& url) { ShowLinkNotOpened(url); });
}

void PopupAggrement::ShowLinkNotOpened(const std::string& url) { vastion::LinkNotOpened::Show(Game().hermes(), txtLinkNotOpened, url); }

void PopupAggrement::OpenPopup() {
  isCanClose = false;
  if (txtLinkNotOpened != nullptr) txtLinkNotOpened->element()->SetActive(false);
  Label(btnAgree, "BTN_AGREE");
  Label(btnEULA, "BTN_EULA");
  Label(btnPP, "BTN_PP");
  Label(btnTOC, "BTN_TOC");
  if (engine::Element* description = element()->Find("txtDesc")) {
    if (auto* text = description->GetComponent<engine::Text>()) text->text = Game().hermes().GetString("AGREEMENT_TEXT");
  }
}

void PopupAggrement::Label(engine::Button* button, const char* key) const {
  if (button == nullptr) return;
  if (auto* text = button->element()->GetComponentInChildren<engine::Text>()) {
    text->text = Game().hermes().GetString(key);
  }
}

}  // namespace pairly
