#pragma once
// Signs the player in, links the game-services account and adds e-mail credentials. Every
// operation sends one request through Pandora and gives its handle (handlers: ResultsCallback,
// failures: ErrorPandora).
#include <optional>
#include <string>

#include "Platform/Backend/AuthRecords.h"
#include "Vastion/Context.h"
#include "Vastion/Pandora/PandoraRequest.h"

namespace vastion {

class AuthenticationPandora {
 public:
  explicit AuthenticationPandora(Context& context) : m_context(context) {}
  // What a sign-in does when no account uses its sign-in details yet.
  enum class IfNoAccount { Create, Refuse };

  // The reply of the last successful sign-in: the player id, the entity.
  std::optional<platform::SignInResult> loginResult;

  PandoraRequest LoginAnonymousAndroidID();
  PandoraRequest LoginAnonymousCustomID();
  PandoraRequest LoginUsingEmailPassword(const std::string& email, const std::string& password);
  // Refuse: answered with the service's account-not-found error, so that the player can be
  // offered to link the account they play on instead of getting a new one.
  PandoraRequest LoginWithPlayGames(IfNoAccount ifNoAccount = IfNoAccount::Create);
  PandoraRequest LinkUsingPlayGamesGoogle();
  PandoraRequest AddEmailAndPassword(const std::string& username, const std::string& email,
                                     const std::string& password);

  // The signed-in player's id; empty before any sign-in.
  std::string PlayerId() const { return loginResult ? loginResult->PlayerId : std::string(); }

 private:
  Context& Framework() const { return m_context; }
  Context& m_context;
};

}  // namespace vastion
