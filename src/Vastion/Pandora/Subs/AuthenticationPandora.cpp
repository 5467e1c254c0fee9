#include "Vastion/Pandora/Subs/AuthenticationPandora.h"

#include "Engine/App/Application.h"
#include "Engine/Engine.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Pandora/Subs/ResultsCallback.h"
#include "Vastion/Platforms/PlatformsManager.h"

namespace vastion {
namespace {

using platform::BackendClient;

std::string ServerAuthCode(Context& context) { return context.platforms().androidPlatform->authenticationCode; }

}  // namespace

PandoraRequest AuthenticationPandora::LoginAnonymousAndroidID() {
  platform::SignInWithDeviceRequest request;
  request.AndroidDeviceId = Framework().engine().device().deviceUniqueIdentifier;
  request.OS = Framework().engine().device().operatingSystem;
  request.CreateAccount = true;
  return Framework().pandora().SendRequest(&BackendClient::SignInWithDevice, std::move(request),
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnLoginSuccessAnon));
}

PandoraRequest AuthenticationPandora::LoginAnonymousCustomID() {
  platform::SignInWithCustomIdRequest request;
  request.CustomId = Framework().engine().device().deviceUniqueIdentifier;
  request.CreateAccount = true;
  return Framework().pandora().SendRequest(&BackendClient::SignInWithCustomId, std::move(request),
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnLoginSuccessAnon));
}

PandoraRequest AuthenticationPandora::LoginUsingEmailPassword(const std::string& email, const std::string& password) {
  platform::SignInWithEmailRequest request;
  request.TitleId = GameSettings::PLAYFAB_ID_GAME;
  request.Email = email;
  request.Password = password;
  return Framework().pandora().SendRequest(&BackendClient::SignInWithEmail, std::move(request),
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnLoginSuccess));
}

PandoraRequest AuthenticationPandora::LoginWithPlayGames(IfNoAccount ifNoAccount) {
  platform::SignInWithGameServicesRequest request;
  request.TitleId = GameSettings::PLAYFAB_ID_GAME;
  request.ServerAuthCode = ServerAuthCode(Framework());
  request.CreateAccount = ifNoAccount == IfNoAccount::Create;
  return Framework().pandora().SendRequest(&BackendClient::SignInWithGameServices, std::move(request),
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnLoginGoogleSuccess));
}

PandoraRequest AuthenticationPandora::LinkUsingPlayGamesGoogle() {
  platform::LinkGameServicesRequest request;
  request.ServerAuthCode = ServerAuthCode(Framework());
  request.ForceLink = false;  // an account linked elsewhere is not taken over
  return Framework().pandora().SendRequest(&BackendClient::LinkGameServices, std::move(request),
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnLinkGoogleSuccess));
}

PandoraRequest AuthenticationPandora::AddEmailAndPassword(const std::string& username, const std::string& email,
                                                          const std::string& password) {
  platform::AddUsernamePasswordRequest request{username, email, password};
  return Framework().pandora().SendRequest(&BackendClient::AddUsernamePassword, std::move(request),
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnAddSuccess));
}

}  // namespace vastion
