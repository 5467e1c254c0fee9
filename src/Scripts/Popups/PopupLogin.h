#pragma once
// The e-mail form of the options screen, in two instances: one links an e-mail account to the
// signed-in account, the other signs in with one. It stores the choice in the credential and
// hands the operation to the loading screen.
#include <string>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/Text.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupLogin : public vastion::PopupBase {
 public:
  engine::Text* txtTitle = nullptr;      // may be absent
  engine::Text* txtImportant = nullptr;  // may be absent
  engine::Text* txtEmail = nullptr;
  engine::Text* txtPass = nullptr;
  engine::InputField* inputEmail = nullptr;
  engine::InputField* inputPass = nullptr;
  engine::Button* btnLink = nullptr;
  engine::Button* btnClose = nullptr;
  // True for the linking instance, false for the sign-in instance.
  bool isLinkFunction = false;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}

  void SetLocalization();
  void OnClick();

  // A name, "@", a domain and one of the endings .com, .net, .org, .gov (any case), with no
  // white space and no second "@".
  static bool IsAcceptedEmail(const std::string& email);
};

}  // namespace pairly
