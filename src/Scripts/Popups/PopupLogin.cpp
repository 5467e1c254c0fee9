#include "Scripts/Popups/PopupLogin.h"

#include <regex>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/AccountNotice.h"
#include "Scripts/EnumsGame.h"
#include "Scripts/Layouts/Loading.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {

using vastion::Hermes;

void PopupLogin::Awake() {
  engine::FieldBinder bind(*element(), "PopupLogin");
  if (engine::Element* title = element()->Find("txtTitle")) txtTitle = title->GetComponent<engine::Text>();
  if (engine::Element* important = element()->Find("txtImportant")) {
    txtImportant = important->GetComponent<engine::Text>();
  }
  txtEmail = bind.Get<engine::Text>("txtEmail");
  txtPass = bind.Get<engine::Text>("txtPass");
  inputEmail = bind.Get<engine::InputField>("inputEmail");
  inputPass = bind.Get<engine::InputField>("inputPass");
  txtEmailError = bind.Get<engine::Text>("txtEmailError");
  txtPassError = bind.Get<engine::Text>("txtPassError");
  btnLink = bind.Get<engine::Button>("btnLink");
  btnClose = bind.Get<engine::Button>("btnClose");
  SetLocalization();
  if (btnLink != nullptr) btnLink->onClick.AddListener([this] { OnClick(); });
  if (btnClose != nullptr) btnClose->onClick.AddListener([this] { Game().gaia().ClosePopup(); });
}

void PopupLogin::SetLocalization() {
  Game().hermes().SetLocalized(txtTitle,
                       isLinkFunction ? "SETTINGS_ACCOUNT_LINK_EMAIL_BTN" : "SETTINGS_ACCOUNT_LOGIN_EMAIL_BTN");
  if (isLinkFunction) Game().hermes().SetLocalized(txtImportant, "POPUP_LOGIN_TEXT");
  Game().hermes().SetLocalized(txtEmail, "POPUP_LOGIN_EMAIL");
  Game().hermes().SetLocalized(txtPass, "POPUP_LOGIN_PASSWORD");
  if (btnLink != nullptr) {
    Game().hermes().SetLocalized(btnLink->element()->GetComponentInChildren<engine::Text>(),
                         isLinkFunction ? "SETTINGS_BTN_LINK_EMAIL" : "SETTINGS_BTN_LOGIN_EMAIL");
  }
}

void PopupLogin::SetNotice(const std::string& notice) {
  if (txtImportant != nullptr) txtImportant->text = notice;
}

void PopupLogin::OpenPopup() {
  // The sign-in instance says, each time it opens, what signing in does to the account now.
  if (!isLinkFunction) SetNotice(AccountNotice::BeforeSwitch(Game(), AccountNotice::Switch::ToEmail, AccountNotice::Current(Game())));
  if (txtEmailError != nullptr) txtEmailError->text.clear();
  if (txtPassError != nullptr) txtPassError->text.clear();
}

PopupLogin::Problems PopupLogin::Check(const std::string& email, const std::string& password) {
  Problems problems;
  if (email.empty()) {
    problems.email = "POPUP_LOGIN_EMAIL_EMPTY";
  } else if (!IsAcceptedEmail(email)) {
    problems.email = "POPUP_LOGIN_EMAIL_WRONG";
  }
  if (password.empty()) {
    problems.password = "POPUP_LOGIN_PASS_EMPTY";
  } else if (password.size() < MinimumPasswordLength) {
    problems.password = "POPUP_LOGIN_PASS_SHORT";
  }
  return problems;
}

bool PopupLogin::IsAcceptedEmail(const std::string& email) {
  static const std::regex pattern(R"(^[^@\s]+@[^@\s]+\.(com|net|org|gov)$)",
                                  std::regex::ECMAScript | std::regex::icase);
  return std::regex_match(email, pattern);
}

void PopupLogin::OnClick() {
  if (inputEmail == nullptr || inputPass == nullptr) return;
  // A form that cannot work changes nothing and says why, beside the field.
  const Problems problems = Check(inputEmail->text(), inputPass->text());
  const Hermes& hermes = Game().hermes();
  if (txtEmailError != nullptr) txtEmailError->text = problems.email ? hermes.GetString(problems.email) : "";
  if (txtPassError != nullptr) txtPassError->text = problems.password ? hermes.GetString(problems.password) : "";
  if (!problems.none()) return;
  Game().calliope().PlaySFX(0);
  vastion::DataCredential chosen;
  chosen.SetLoginMethod(vastion::Enums::LoginMethod::EMAIL_AND_PASSWORD);
  chosen.SetEmail(inputEmail->text());
  chosen.SetPassword(inputPass->text());
  Loading::StartAccountOperation(
      Game(),
      isLinkFunction ? EnumsGame::LoadingType::LOADING_LINKED_ACCOUNT : EnumsGame::LoadingType::LOADING_LOGIN_ACCOUNT,
      chosen);
}

}  // namespace pairly
