#pragma once
// The backend facade: it configures the client library with the game's title id, owns one of
// each sub-client, and carries the one request status every step-wise task waits on:
//
//   pandora.playerPandora->GetPlayerInventories();        // m_status = 1, one request sent
//   co_await engine::WaitWhile{[] { return Pandora::Instance()->m_status != 0; }};
//   // the success handler stored the reply and set m_status to 0
//
// A failure never clears the status (ErrorPandora). After first loading, when its error popup
// is gone, a shown failure appears in Pandora's own error popup, which survives screen changes:
// its Retry sends the failed request again (a connection or service failure), or, when the
// service refused the request and sending it again cannot help, its button leads to
// `screenAfterRefusal`, leaving the screen whose task waited on it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Backend/BackendClient.h"
#include "Vastion/Pandora/Subs/AuthenticationPandora.h"
#include "Vastion/Pandora/Subs/CloudScriptHandler.h"
#include "Vastion/Pandora/Subs/ContentPandora.h"
#include "Vastion/Pandora/Subs/OnlineFile.h"
#include "Vastion/Pandora/Subs/PersistentErrorPopup.h"
#include "Vastion/Pandora/Subs/PlayerPandora.h"
#include "Vastion/Pandora/Subs/StorePandora.h"
#include "Engine/Tasks/Task.h"
#include "Vastion/Singleton.h"

namespace vastion {

class Pandora : public Singleton<Pandora> {
 public:
  template <class Request, class Result>
  using ClientOperation = void (platform::BackendClient::*)(const Request&, platform::OnSuccess<Result>,
                                                            platform::OnFailure);

  std::unique_ptr<AuthenticationPandora> authenticationPandora;
  std::unique_ptr<StorePandora> storePandora;
  std::unique_ptr<PlayerPandora> playerPandora;
  std::unique_ptr<ContentPandora> contentPandora;
  std::unique_ptr<OnlineFile> onlineFile;
  std::unique_ptr<CloudScriptHandler> cloudScript;
  // 1 while a request is in flight, 0 once the last request succeeded; nothing else.
  platform::BackendErrorCode m_status = platform::BackendErrorCode::Success;
  bool isUserLogged = false;
  std::string m_txtPopup;

  // Where the service answers ("http://127.0.0.1:8390"): handed in by the application before
  // first loading runs Init.
  std::string serviceUrl;
  // Where the error popup's button leads after a refused request (see above).
  std::string screenAfterRefusal = "Home";

  void Awake() override;

  // Gives the client library the title id and makes new sub-clients.
  void Init();

  // Whether a request is waiting for its answer (false when there is no client at all).
  static bool IsBusy() {
    const Pandora* pandora = Instance();
    return pandora != nullptr && pandora->m_status != 0;
  }
  // What a step-wise task awaits to wait, frame by frame, until the answer is in.
  static engine::WaitWhile WaitIdle() { return engine::WaitWhile{IsBusy}; }
  void SetOnlineLoginVariable(const platform::SignInResult& loginResult);

  // The client library, made on first need for `serviceUrl`.
  platform::BackendClient& client();

  // Marks the status busy and sends one request with `onSuccess` and the common failure
  // handler; the request is kept so that the error popup's Retry can send it again.
  template <class Request, class Result>
  void SendRequest(ClientOperation<Request, Result> operation, Request request,
                   std::function<void(const Result&)> onSuccess);

  // Step 5 of the failure handling: first loading's error popup while it exists, else ours.
  void ShowPopupError(const platform::BackendError& error);
  // The error popup's Retry after first loading.
  void RetryFailedRequest();
  bool IsOwnPopupErrorShown() const { return m_errorPopup.IsShown(); }

 private:
  struct PendingRequest {
    std::uint64_t id = 0;
    std::function<void()> send;
  };
  static void Succeeded(std::uint64_t id);
  static void Failed(std::uint64_t id, const platform::BackendError& error);

  std::unique_ptr<platform::BackendClient> m_client;
  std::optional<PendingRequest> m_pending;
  std::uint64_t m_lastRequestId = 0;
  std::uint64_t m_failureInHand = 0;  // the pending request whose failure is being handled
  std::uint64_t m_failedRequest = 0;  // the pending request the popup's Retry sends again
  PersistentErrorPopup m_errorPopup;
};

template <class Request, class Result>
void Pandora::SendRequest(ClientOperation<Request, Result> operation, Request request,
                          std::function<void(const Result&)> onSuccess) {
  m_status = platform::BackendErrorCode::Busy;
  const std::uint64_t id = ++m_lastRequestId;
  m_pending = PendingRequest{id, [this, operation, request = std::move(request), onSuccess = std::move(onSuccess), id] {
    (client().*operation)(
        request,
        [onSuccess, id](const Result& result) {
          Succeeded(id);
          if (onSuccess) onSuccess(result);
        },
        [id](const platform::BackendError& error) { Failed(id, error); });
  }};
  m_pending->send();
}

}  // namespace vastion
