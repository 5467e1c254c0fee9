#include "Scripts/Popups/PopupLanguage.h"

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/Layouts/Options.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {
namespace {

using vastion::Enums::Language;
using vastion::Hermes;

}  // namespace

void PopupLanguage::Awake() {
  engine::FieldBinder bind(*element(), "PopupLanguage");
  txtTitle = bind.Get<engine::Text>("txtTitle");
  btnSave = bind.Get<engine::Button>("btnSave");
  btnClose = bind.Get<engine::Button>("btnClose");
  rbEN = bind.Get<engine::Toggle>("choices/rbEN");
  rbIN = bind.Get<engine::Toggle>("choices/rbIN");
  rbIT = bind.Get<engine::Toggle>("choices/rbIT");
  rbSP = bind.Get<engine::Toggle>("choices/rbSP");
  dataSettings = &Game().hestia().dataSettings;
  SetLocalization();

  if (btnClose != nullptr) btnClose->onClick.AddListener([this] { Game().gaia().ClosePopup(); });
  if (btnSave != nullptr) btnSave->onClick.AddListener([this] { OnSaveLanguage(); });
  const std::pair<engine::Toggle*, Language> choices[] = {
      {rbEN, Language::ENGLISH}, {rbIN, Language::INDONESIA}, {rbIT, Language::ITALY}, {rbSP, Language::SPAIN}};
  for (const auto& [toggle, lang] : choices) {
    // Either way: a press on the chosen one keeps it chosen.
    if (toggle != nullptr) toggle->onValueChanged.AddListener([this, lang = lang](bool) { UpdateUILanguage(lang); });
  }
}

void PopupLanguage::SetLocalization() {
  Game().hermes().SetLocalized(txtTitle, "SETTINGS_BTN_LANGUAGE");
  if (btnSave != nullptr) {
    Game().hermes().SetLocalized(btnSave->element()->GetComponentInChildren<engine::Text>(), "PROFILE_CHANGE_AVATAR_BTN");
  }
  Game().hermes().SetLocalizedChild(rbEN, "Label", "SETTINGS_LANGUAGE_EN");
  Game().hermes().SetLocalizedChild(rbIN, "Label", "SETTINGS_LANGUAGE_IN");
  Game().hermes().SetLocalizedChild(rbIT, "Label", "SETTINGS_LANGUAGE_IT");
  Game().hermes().SetLocalizedChild(rbSP, "Label", "SETTINGS_LANGUAGE_SP");
}

void PopupLanguage::OpenPopup() { UpdateUILanguage(dataSettings->Language()); }

// Set without notify, because a normal change would call the listeners of the other toggles, and
// each would come back here with its own language. With English chosen, a press on rbIT turns rbEN
// off, rbIT on and leaves ITALY in selectedLanguage.
void PopupLanguage::UpdateUILanguage(Language lang) {
  if (rbEN != nullptr) rbEN->SetIsOnWithoutNotify(lang == Language::ENGLISH);
  if (rbIN != nullptr) rbIN->SetIsOnWithoutNotify(lang == Language::INDONESIA);
  if (rbIT != nullptr) rbIT->SetIsOnWithoutNotify(lang == Language::ITALY);
  if (rbSP != nullptr) rbSP->SetIsOnWithoutNotify(lang == Language::SPAIN);
  selectedLanguage = lang;
}

void PopupLanguage::OnSaveLanguage() {
  Game().calliope().PlaySFX(0);
  dataSettings->SetLanguage(selectedLanguage);
  Game().hestia().SaveDataSetting();
  Game().hermes().SetLanguage(selectedLanguage);
  SetLocalization();
  if (mainCam != nullptr) mainCam->SetLocalization();
  Game().gaia().ClosePopup();
}

}  // namespace pairly
