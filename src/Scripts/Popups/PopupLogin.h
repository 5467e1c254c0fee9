#pragma once
// The e-mail form of the options screen, in two instances: one links an e-mail account to the
// signed-in account, the other signs in with one. It stores the choice in the credential and
// hands the operation to the loading screen.
#include <string>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupLogin : public GamePopup {
 public:
  engine::Text* txtTitle = nullptr;      // may be absent
  engine::Text* txtImportant = nullptr;  // may be absent
  engine::Text* txtEmail = nullptr;
  engine::Text* txtPass = nullptr;
  engine::InputField* inputEmail = nullptr;
  engine::InputField* inputPass = nullptr;
  // Beside each field: what is wrong with what was typed there, if anything.
  engine::Text* txtEmailError = nullptr;
  engine::Text* txtPassError = nullptr;
  engine::Button* btnLink = nullptr;
  engine::Button* btnClose = nullptr;
  // True for the linking instance, false for the sign-in instance.
  bool isLinkFunction = false;

  void Awake() override;
  // A fresh form says nothing is wrong yet.
  void OpenPopup() override;
  void ClosePopup() override {}

  void SetLocalization();
  // The sign-in instance tells what a switch to the e-mail's account does to this one.
  void SetNotice(const std::string& notice);
  void OnClick();

  // What is wrong with the form's two fields, as text keys; none where a field is right.
  struct Problems {
    const char* email = nullptr;
    const char* password = nullptr;
    bool none() const { return email == nullptr && password == nullptr; }
  };
  static Problems Check(const std::string& email, const std::string& password);
  // The service keeps no shorter password, so a shorter one can neither link nor sign in.
  static constexpr std::size_t MinimumPasswordLength = 6;

  // A name, "@", a domain and one of the endings .com, .net, .org, .gov (any case), with no
  // white space and no second "@".
  static bool IsAcceptedEmail(const std::string& email);
};

}  // namespace pairly
