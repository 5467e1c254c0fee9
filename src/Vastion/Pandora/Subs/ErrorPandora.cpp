#include "Vastion/Pandora/Subs/ErrorPandora.h"

#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/DebugLog.h"

namespace vastion {

using platform::BackendErrorCode;

void ErrorPandora::Show(const platform::BackendError& error) {
  Pandora& pandora = Framework().pandora();
  pandora.m_txtPopup = BuildMessage(Framework().hermes(), error);
  if (externalAction) {
    // Moved out first: the action may set the next one.
    auto action = std::move(externalAction);
    externalAction = nullptr;
    action();
  } else {
    pandora.ShowPopupError(error);
  }
  externalAction = nullptr;
}

std::string ErrorPandora::BuildMessage(const Hermes& hermes, const platform::BackendError& error) {
  DebugLog::Write("Error : " + error.CodeName());
  if (error.code == BackendErrorCode::ServiceUnavailable || error.code == BackendErrorCode::ConnectionError) {
    // The player sees "connection problem"; why (refused, an untrusted certificate) is for whoever runs the game.
    if (!error.errorMessage.empty()) WarningLog("the game service cannot be reached: " + error.errorMessage);
    return hermes.GetStringOr("PLAYFAB_ERROR_CONNECTION", "Connection problem");
  }
  if (error.code == BackendErrorCode::InsufficientFunds) {
    return hermes.GetStringOr("PLAYFAB_ERROR_INSUFFICIENT_FUNDS", "Not enough balance");
  }
  std::string message;
  for (const auto& [detail, messages] : error.errorDetails) {
    for (const std::string& line : messages) message += line + "\n";
  }
  return message;
}

PandoraRequest ErrorPandora::PlayfabFailure(const platform::BackendError& error) {
  Pandora& pandora = Framework().pandora();
  if (accountFailure) {
    pandora.m_txtPopup = BuildMessage(Framework().hermes(), error);
    const auto handOver = accountFailure;  // a copy: the handler may clear the field
    handOver(error);
    return {};
  }
  if (error.code == BackendErrorCode::AccountAlreadyLinked) {
    const DataCredential& credential = Framework().hestia().dataCredential;
    if (credential.LoginMethod() == Enums::LoginMethod::EMAIL_AND_PASSWORD) {
      // Moves the player onto the account that owns the e-mail.
      if (!pandora.authenticationPandora) return {};
      return pandora.authenticationPandora->LoginUsingEmailPassword(credential.Email(), credential.Password());
    }
    // Nothing is sent. During first loading nothing is shown either; after it, the refusal is
    // shown with its way out of the screen that waited on the link.
    if (Framework().gaia().b_firstLoadingDone) Show(error);
    return {};
  }
  if (error.code == BackendErrorCode::AccountNotFound) {
    if (!pandora.authenticationPandora) return {};
    return pandora.authenticationPandora->LoginAnonymousAndroidID();
  }
  Show(error);
  return {};
}

}  // namespace vastion
