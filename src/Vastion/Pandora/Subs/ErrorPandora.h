#pragma once
// The one failure handler of the backend requests: recovers by signing in another way where
// that helps (account already linked, account not found), otherwise builds the message and
// shows the error popup. It never touches Pandora's status; Pandora decides from what it
// gives back what becomes of the failed request.
#include <functional>
#include <string>

#include "Platform/Backend/BackendError.h"
#include "Vastion/Context.h"
#include "Vastion/Pandora/PandoraRequest.h"

namespace vastion {

class Hermes;

class ErrorPandora {
 public:
  // `owner`: the behaviour whose context this one works in.
  explicit ErrorPandora(const ContextBehaviour& owner) : m_owner(owner) {}
  // When set, replaces the error popup for the next shown failure; cleared afterwards.
  std::function<void()> externalAction;
  // While set, every failure goes here as it is, with no recovery sign-in and no popup: an
  // account operation asks the player what to do about it instead of switching accounts on
  // its own. The sender clears it once its request has settled.
  std::function<void(const platform::BackendError&)> accountFailure;

  // Gives the recovery sign-in it sent, if it sent one.
  PandoraRequest PlayfabFailure(const platform::BackendError& error);
  // The text the error popup shows for `error` (step 3 of the handling).
  static std::string BuildMessage(const Hermes& hermes, const platform::BackendError& error);

 private:
  void Show(const platform::BackendError& error);
  Context& Framework() const { return m_owner.Framework(); }
  const ContextBehaviour& m_owner;
};

}  // namespace vastion
