#pragma once
// Signs the player in, links the game-services account and adds e-mail credentials. Every
// operation marks the backend busy and sends one request (handlers: ResultsCallback, failures:
// ErrorPandora).
#include <optional>
#include <string>

#include "Platform/Backend/AuthRecords.h"

namespace vastion {

class AuthenticationPandora {
 public:
  // The reply of the last successful sign-in: the player id, the entity.
  std::optional<platform::SignInResult> loginResult;

  void LoginAnonymousAndroidID();
  void LoginAnonymousCustomID();
  void LoginUsingEmailPassword(const std::string& email, const std::string& password);
  void LoginWithPlayGames();
  void LinkUsingPlayGamesGoogle();
  void AddEmailAndPassword(const std::string& username, const std::string& email, const std::string& password);

  // The signed-in player's id; empty before any sign-in.
  std::string PlayerId() const { return loginResult ? loginResult->PlayerId : std::string(); }
};

}  // namespace vastion
