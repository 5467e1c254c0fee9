#include "Vastion/Pandora/Pandora.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hermes/Hermes.h"

namespace vastion {
namespace {

using platform::BackendErrorCode;

// A failure that may pass: no reply, the service unavailable or failing inside. Anything else
// is the service's answer to the request itself, and sending it again gets the same answer.
bool IsWorthRetrying(const platform::BackendError& error) {
  return error.code == BackendErrorCode::ConnectionError || error.code == BackendErrorCode::ServiceUnavailable ||
         error.code == BackendErrorCode::Conflict || error.httpStatus >= 500;
}

void DropSettled(std::vector<PandoraRequest>& requests) {
  std::erase_if(requests, [](const PandoraRequest& request) { return request.done(); });
}

}  // namespace

void Pandora::Update() {
  if (!m_heldByPopup.empty() && !m_errorPopup.IsShown()) GiveUpHeld();
}

platform::BackendClient& Pandora::client() {
  if (!m_client || m_client->serviceUrl() != serviceUrl) {
    if (m_client) {
      // The old client drops what it still had queued: no reply will come for those.
      GiveUpAll(m_inFlight);
      GiveUpAll(m_serverCalls);
    }
    m_client = std::make_unique<platform::BackendClient>(Framework().engine(),
                                                         platform::BackendClientOptions{serviceUrl});
    m_client->SetTitleId(GameSettings::PLAYFAB_ID_GAME);
  }
  return *m_client;
}

void Pandora::Init() {
  client().SetTitleId(GameSettings::PLAYFAB_ID_GAME);
  authenticationPandora = std::make_unique<AuthenticationPandora>(Framework());
  storePandora = std::make_unique<StorePandora>(Framework());
  playerPandora = std::make_unique<PlayerPandora>(Framework());
  contentPandora = std::make_unique<ContentPandora>(Framework());
  onlineFile = std::make_unique<OnlineFile>(Framework());
  cloudScript = std::make_unique<CloudScriptHandler>(Framework());
}

void Pandora::SetOnlineLoginVariable(const platform::SignInResult& loginResult) {
  if (!onlineFile) return;
  onlineFile->ENTITY_PLAYER_ID = loginResult.EntityToken.Entity.Id;
  onlineFile->ENTITY_PLAYER_TYPE = loginResult.EntityToken.Entity.Type;
}

PandoraRequest Pandora::StartServerFunction() {
  client();  // first: a new client gives up what the old one had, not this call
  DropSettled(m_serverCalls);
  m_serverCalls.push_back(PandoraRequest::Start());
  return m_serverCalls.back();
}

PandoraRequest Pandora::Track(PandoraRequest request) {
  client();  // first: a new client gives up what the old one had, not this request
  DropSettled(m_inFlight);
  m_inFlight.push_back(request);
  UpdateStatus();
  return request;
}

void Pandora::UpdateStatus() {
  DropSettled(m_inFlight);
  m_status = m_inFlight.empty() ? BackendErrorCode::Success : BackendErrorCode::Busy;
}

void Pandora::GiveUpAll(std::vector<PandoraRequest>& requests) {
  for (const PandoraRequest& request : std::exchange(requests, {})) request.GiveUp();
  UpdateStatus();
}

void Pandora::Succeeded(Pandora* pandora, const PandoraRequest& request, const PandoraRequest& followUp) {
  if (followUp.sent()) {
    request.Follow(followUp);
  } else {
    request.Succeed();
  }
  if (pandora != nullptr) pandora->UpdateStatus();
}

void Pandora::Failed(Pandora* pandora, const PandoraRequest& request, const Resend& resend,
                     const platform::BackendError& error) {
  request.Failed(error);
  if (pandora == nullptr) return;
  pandora->m_failureInHand = Failure{request, resend, IsWorthRetrying(error)};
  const PandoraRequest recovery = pandora->errorPandora.PlayfabFailure(error);
  const bool held = !pandora->m_failureInHand.has_value();
  pandora->m_failureInHand.reset();
  if (recovery.sent()) {
    request.Follow(recovery);
  } else if (!held) {
    request.GiveUp();
  }
  pandora->UpdateStatus();
}

void Pandora::ShowPopupError(const platform::BackendError&) {
  Gaia& gaia = Framework().gaia();
  const engine::Element* current = gaia.popupError.get();
  if (current != nullptr && current != m_errorPopup.element()) {
    // First loading's popup: its Retry starts first loading over.
    gaia.ShowPopupError();
    return;
  }
  if (m_failureInHand) {
    m_heldByPopup.push_back(std::move(*m_failureInHand));
    m_failureInHand.reset();
  }
  ShowOwnPopup();
}

void Pandora::ShowOwnPopup() {
  Hermes& hermes = Framework().hermes();
  if (m_heldByPopup.empty()) {
    // Nothing waits on this failure (a server function): the player reads it.
    m_errorPopup.Show(hermes.GetStringOr("POPUP_BTN_OK", "OK"), nullptr);
    return;
  }
  const bool retry = std::any_of(m_heldByPopup.begin(), m_heldByPopup.end(),
                                 [](const Failure& failure) { return failure.worthRetrying; });
  const std::string caption =
      retry ? hermes.GetStringOr("PLAYFAB_ERROR_RETRY", "Retry") : hermes.GetStringOr("POPUP_BTN_OK", "OK");
  m_errorPopup.Show(caption, [pandora = engine::Ref<Pandora>(this)] {
    if (pandora) pandora->OnOwnPopupButton();
  });
  // A popup that could not be built holds nothing.
  if (!m_errorPopup.IsShown()) GiveUpHeld();
}

void Pandora::OnOwnPopupButton() {
  bool refused = false;
  for (Failure& failure : std::exchange(m_heldByPopup, {})) {
    if (failure.worthRetrying && failure.resend) {
      (*failure.resend)();
    } else {
      failure.request.GiveUp();
      refused = true;
    }
  }
  UpdateStatus();
  if (!refused || screenAfterRefusal.empty()) return;
  // Leaving the screen ends the task that waited on the refused request.
  if (Framework().engine().screens().Has(screenAfterRefusal)) Framework().gaia().GoToScene(screenAfterRefusal);
}

void Pandora::GiveUpHeld() {
  for (const Failure& failure : std::exchange(m_heldByPopup, {})) failure.request.GiveUp();
  UpdateStatus();
}

std::string Pandora::SignedInPlayerId() const {
  return authenticationPandora ? authenticationPandora->PlayerId() : std::string();
}

}  // namespace vastion
