#include "Vastion/Pandora/Subs/AuthenticationPandora.h"

#include "Engine/App/Application.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Pandora/Subs/ResultsCallback.h"
#include "Vastion/Platforms/PlatformsManager.h"

namespace vastion {
namespace {

using platform::BackendClient;

std::string ServerAuthCode() { return PlatformsManager::Instance()->androidPlatform->authenticationCode; }

}  // namespace

PandoraRequest AuthenticationPandora::LoginAnonymousAndroidID() {
  platform::SignInWithDeviceRequest request;
  request.AndroidDeviceId = engine::Application::device().deviceUniqueIdentifier;
  request.OS = engine::Application::device().operatingSystem;
  request.CreateAccount = true;
  return Pandora::Instance()->SendRequest(&BackendClient::SignInWithDevice, std::move(request),
                                          std::function(&ResultsCallback::OnLoginSuccessAnon));
}

PandoraRequest AuthenticationPandora::LoginAnonymousCustomID() {
  platform::SignInWithCustomIdRequest request;
  request.CustomId = engine::Application::device().deviceUniqueIdentifier;
  request.CreateAccount = true;
  return Pandora::Instance()->SendRequest(&BackendClient::SignInWithCustomId, std::move(request),
                                          std::function(&ResultsCallback::OnLoginSuccessAnon));
}

PandoraRequest AuthenticationPandora::LoginUsingEmailPassword(const std::string& email, const std::string& password) {
  platform::SignInWithEmailRequest request;
  request.TitleId = GameSettings::PLAYFAB_ID_GAME;
  request.Email = email;
  request.Password = password;
  return Pandora::Instance()->SendRequest(&BackendClient::SignInWithEmail, std::move(request),
                                          std::function(&ResultsCallback::OnLoginSuccess));
}

PandoraRequest AuthenticationPandora::LoginWithPlayGames(IfNoAccount ifNoAccount) {
  platform::SignInWithGameServicesRequest request;
  request.TitleId = GameSettings::PLAYFAB_ID_GAME;
  request.ServerAuthCode = ServerAuthCode();
  request.CreateAccount = ifNoAccount == IfNoAccount::Create;
  return Pandora::Instance()->SendRequest(&BackendClient::SignInWithGameServices, std::move(request),
                                          std::function(&ResultsCallback::OnLoginGoogleSuccess));
}

PandoraRequest AuthenticationPandora::LinkUsingPlayGamesGoogle() {
  platform::LinkGameServicesRequest request;
  request.ServerAuthCode = ServerAuthCode();
  request.ForceLink = false;  // an account linked elsewhere is not taken over
  return Pandora::Instance()->SendRequest(&BackendClient::LinkGameServices, std::move(request),
                                          std::function(&ResultsCallback::OnLinkGoogleSuccess));
}

PandoraRequest AuthenticationPandora::AddEmailAndPassword(const std::string& username, const std::string& email,
                                                          const std::string& password) {
  platform::AddUsernamePasswordRequest request{username, email, password};
  return Pandora::Instance()->SendRequest(&BackendClient::AddUsernamePassword, std::move(request),
                                          std::function(&ResultsCallback::OnAddSuccess));
}

}  // namespace vastion
