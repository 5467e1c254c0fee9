/*
 * Takes an e-mail address and a password, stores them as the credential and leaves for the loading
 * screen. The flag isLinkFunction makes one class serve two flows: it picks the title in
 * SetLocalization and the loading type in OnClick. Nothing is linked or signed in here; the
 * loading type tells the next screen which operation is meant.
 */
#include "Scripts/Popups/PopupLogin.h"

#include <regex>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/EnumsGame.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {

using vastion::Hermes;

void PopupLogin::Awake() {
  engine::FieldBinder bind(*element(), "PopupLogin");
  // These two texts are optional, so they are looked up on the element directly and stay null when
  // the layout lacks them.
  if (engine::Element* title = element()->Find("txtTitle")) txtTitle = title->GetComponent<engine::Text>();
  if (engine::Element* important = element()->Find("txtImportant")) {
    txtImportant = important->GetComponent<engine::Text>();
  }
  txtEmail = bind.Get<engine::Text>("txtEmail");
  txtPass = bind.Get<engine::Text>("txtPass");
  inputEmail = bind.Get<engine::InputField>("inputEmail");
  inputPass = bind.Get<engine::InputField>("inputPass");
  btnLink = bind.Get<engine::Button>("btnLink");
  btnClose = bind.Get<engine::Button>("btnClose");
  // The title is chosen from isLinkFunction at this moment; a flag changed later needs another
  // call to SetLocalization.
  SetLocalization();
  if (btnLink != nullptr) btnLink->onClick.AddListener([this] { OnClick(); });
  if (btnClose != nullptr) btnClose->onClick.AddListener([] { vastion::Gaia::Instance()->ClosePopup(); });
}

void PopupLogin::SetLocalization() {
  Hermes::SetLocalized(txtTitle,
                       isLinkFunction ? "SETTINGS_ACCOUNT_LINK_EMAIL_BTN" : "SETTINGS_ACCOUNT_LOGIN_EMAIL_BTN");
  Hermes::SetLocalized(txtImportant, "POPUP_LOGIN_TEXT");
  Hermes::SetLocalized(txtEmail, "POPUP_LOGIN_EMAIL");
  Hermes::SetLocalized(txtPass, "POPUP_LOGIN_PASSWORD");
  if (btnLink != nullptr) {
    Hermes::SetLocalized(btnLink->element()->GetComponentInChildren<engine::Text>(), "POPUP_LOGIN_LINK");
  }
}

bool PopupLogin::IsAcceptedEmail(const std::string& email) {
  static const std::regex pattern(R"(^[^@\s]+@[^@\s]+\.(com|net|org|gov)$)",
                                  std::regex::ECMAScript | std::regex::icase);
  return std::regex_match(email, pattern);
}

void PopupLogin::OnClick() {
  // An address the form does not take changes nothing: the popup stays as it is.
  if (inputEmail == nullptr || inputPass == nullptr || !IsAcceptedEmail(inputEmail->text())) return;
  vastion::Calliope::Instance()->PlaySFX(0);
  vastion::Hestia& hestia = *vastion::Hestia::Instance();
  // Method, address and password are all set before the single save, so they are stored together.
  hestia.dataCredential.SetLoginMethod(vastion::Enums::LoginMethod::EMAIL_AND_PASSWORD);
  hestia.dataCredential.SetEmail(inputEmail->text());
  hestia.dataCredential.SetPassword(inputPass->text());
  hestia.SaveDataCredential();
  // Set before the scene changes, so the choice is already in place when the loading screen
  // starts.
  SharedData::Instance()->loadingType =
      isLinkFunction ? EnumsGame::LoadingType::LOADING_LINKED_ACCOUNT : EnumsGame::LoadingType::LOADING_LOGIN_ACCOUNT;
  vastion::Gaia::Instance()->GoToScene("Loading");
}

}  // namespace pairly
