#include "Vastion/Pandora/Pandora.h"

#include "Engine/Engine.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Subs/ErrorPandora.h"

namespace vastion {
namespace {

using platform::BackendErrorCode;

// A failure that may pass: no reply, the service unavailable or failing inside. Anything else
// is the service's answer to the request itself, and sending it again gets the same answer.
bool IsWorthRetrying(const platform::BackendError& error) {
  return error.code == BackendErrorCode::ConnectionError || error.code == BackendErrorCode::ServiceUnavailable ||
         error.code == BackendErrorCode::Conflict || error.httpStatus >= 500;
}

}  // namespace

void Pandora::Awake() {
  // The hooks look Pandora up when called: Gaia may outlive this run's instance.
  GaiaServices& services = Gaia::Instance()->services;
  services.isLoggedIn = [] {
    const Pandora* pandora = Pandora::Instance();
    return pandora != nullptr && pandora->isUserLogged;
  };
  services.savePlayerDataOnline = [] {
    Pandora* pandora = Pandora::Instance();
    if (pandora != nullptr && pandora->playerPandora) pandora->playerPandora->SavePlayerDataOnline();
  };
  services.isBackendBusy = IsBusy;
  services.popupErrorText = [] {
    const Pandora* pandora = Pandora::Instance();
    return pandora != nullptr ? pandora->m_txtPopup : std::string();
  };
}

platform::BackendClient& Pandora::client() {
  if (!m_client || m_client->serviceUrl() != serviceUrl) {
    m_client = std::make_unique<platform::BackendClient>(engine::Engine::Current(),
                                                         platform::BackendClientOptions{serviceUrl});
    m_client->SetTitleId(GameSettings::PLAYFAB_ID_GAME);
  }
  return *m_client;
}

void Pandora::Init() {
  client().SetTitleId(GameSettings::PLAYFAB_ID_GAME);
  authenticationPandora = std::make_unique<AuthenticationPandora>();
  storePandora = std::make_unique<StorePandora>();
  playerPandora = std::make_unique<PlayerPandora>();
  contentPandora = std::make_unique<ContentPandora>();
  onlineFile = std::make_unique<OnlineFile>();
  cloudScript = std::make_unique<CloudScriptHandler>();
}

void Pandora::SetOnlineLoginVariable(const platform::SignInResult& loginResult) {
  if (!onlineFile) return;
  onlineFile->ENTITY_PLAYER_ID = loginResult.EntityToken.Entity.Id;
  onlineFile->ENTITY_PLAYER_TYPE = loginResult.EntityToken.Entity.Type;
}

void Pandora::Succeeded(std::uint64_t id) {
  Pandora* pandora = Pandora::Instance();
  if (pandora == nullptr) return;
  if (pandora->m_pending && pandora->m_pending->id == id) pandora->m_pending.reset();
  if (pandora->m_failedRequest == id) pandora->m_failedRequest = 0;
}

void Pandora::Failed(std::uint64_t id, const platform::BackendError& error) {
  Pandora* pandora = Pandora::Instance();
  if (pandora == nullptr) return;
  // Only the newest request can be sent again: an older one was given up when it was replaced.
  pandora->m_failureInHand = pandora->m_pending && pandora->m_pending->id == id ? id : 0;
  ErrorPandora::PlayfabFailure(error);
  pandora->m_failureInHand = 0;
}

void Pandora::ShowPopupError(const platform::BackendError& error) {
  Gaia& gaia = *Gaia::Instance();
  const engine::Element* current = gaia.popupError.get();
  if (current != nullptr && current != m_errorPopup.element()) {
    // First loading's popup: its Retry restarts first loading.
    gaia.ShowPopupError();
    return;
  }
  const std::uint64_t failed = m_failureInHand;
  if (failed == 0) {
    // Nothing waits on this failure (a server function, an older request): the player reads it.
    m_errorPopup.Show(Hermes::Instance()->GetStringOr("POPUP_BTN_OK", "OK"), nullptr);
    return;
  }
  if (IsWorthRetrying(error)) {
    m_failedRequest = failed;
    m_errorPopup.Show(Hermes::Instance()->GetStringOr("PLAYFAB_ERROR_RETRY", "Retry"),
                      [] { if (Pandora* pandora = Pandora::Instance()) pandora->RetryFailedRequest(); });
    return;
  }
  m_errorPopup.Show(Hermes::Instance()->GetStringOr("POPUP_BTN_OK", "OK"), [] {
    Pandora* pandora = Pandora::Instance();
    if (pandora == nullptr || pandora->screenAfterRefusal.empty()) return;
    // Leaving the screen ends the task that waited on the refused request.
    if (engine::Engine::Current().screens().Has(pandora->screenAfterRefusal)) {
      Gaia::Instance()->GoToScene(pandora->screenAfterRefusal);
    }
  });
}

void Pandora::RetryFailedRequest() {
  if (m_failedRequest == 0 || !m_pending || m_pending->id != m_failedRequest) return;
  m_failedRequest = 0;
  m_status = BackendErrorCode::Busy;
  m_pending->send();
}

}  // namespace vastion
