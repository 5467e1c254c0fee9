#pragma once
// The one failure handler of the backend requests: recovers by signing in another way where
// that helps (account already linked, account not found), otherwise builds the message and
// shows the error popup. It never touches Pandora's status.
#include <functional>
#include <string>

#include "Platform/Backend/BackendError.h"

namespace vastion {

class ErrorPandora {
 public:
  // When set, replaces the error popup for the next shown failure; cleared afterwards.
  static inline std::function<void()> externalAction;

  static void PlayfabFailure(const platform::BackendError& error);
  // The text the error popup shows for `error` (step 3 of the handling).
  static std::string BuildMessage(const platform::BackendError& error);
};

}  // namespace vastion
