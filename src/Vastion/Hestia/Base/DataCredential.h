#pragma once
// The sign-in credential record ("lscu.cfg"): the chosen sign-in method, the e-mail account's
// address and password, and whether the method has signed in. The password is clear text in
// memory only; Hestia stores it encrypted.
#include <string>

#include "Vastion/Enums.h"

namespace vastion {

class DataCredential {
 public:
  Enums::LoginMethod LoginMethod() const { return login; }
  void SetLoginMethod(Enums::LoginMethod value) { login = value; }
  const std::string& Email() const { return email; }
  void SetEmail(std::string value);
  const std::string& Password() const { return password; }
  void SetPassword(std::string value);
  bool IsLogin() const { return isLogin; }
  void SetIsLogin(bool value) { isLogin = value; }

  friend bool operator==(const DataCredential&, const DataCredential&) = default;

 private:
  Enums::LoginMethod login = Enums::LoginMethod::NONE;
  std::string email;
  std::string password;
  bool isLogin = false;
};

}  // namespace vastion
