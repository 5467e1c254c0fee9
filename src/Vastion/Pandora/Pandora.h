#pragma once
// The backend facade: it configures the client library with the game's title id, owns one of
// each sub-client, and hands each request's sender a handle of its own to await:
//
//   const auto sent = pandora.playerPandora->GetPlayerInventories();
//   const auto inventory = co_await sent;
//   if (inventory) { /* this request's own reply */ } else { /* inventory.error: why */ }
//
// `m_status` is the flag screens see: busy while any request of the sub-clients is unsettled
// (server functions do not count), clear once none is. The rule for a failure (ErrorPandora):
// - a recovery sign-in takes the failed request's place; the request settles as it does;
// - a failure shown in Pandora's own error popup (once first loading's is gone) is held by it,
//   so the task that waits on it waits while the player reads it: the button settles every
//   request it holds — Retry sends one that may pass again and its waiter goes on as if the
//   first try had worked; a refused one is given up and the button leads to
//   `screenAfterRefusal`, leaving the screen whose task waited on it. A popup gone without
//   its button gives up what it held;
// - any other failure (first loading's popup, whose Retry starts first loading over; nothing
//   shown) is given up at once, so that nothing else waits on it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/Backend/BackendClient.h"
#include "Vastion/Pandora/PandoraReply.h"
#include "Vastion/Pandora/PandoraRequest.h"
#include "Vastion/Pandora/Subs/AuthenticationPandora.h"
#include "Vastion/Pandora/Subs/CloudScriptHandler.h"
#include "Vastion/Pandora/Subs/ContentPandora.h"
#include "Vastion/Pandora/Subs/ErrorPandora.h"
#include "Vastion/Pandora/Subs/OnlineFile.h"
#include "Vastion/Pandora/Subs/PersistentErrorPopup.h"
#include "Vastion/Pandora/Subs/PlayerPandora.h"
#include "Vastion/Pandora/Subs/StorePandora.h"
#include "Vastion/Context.h"

namespace vastion {

class Pandora : public ContextBehaviour {
 public:
  template <class Request, class Result>
  using ClientOperation = void (platform::BackendClient::*)(const Request&, platform::OnSuccess<Result>,
                                                            platform::OnFailure);

  std::unique_ptr<AuthenticationPandora> authenticationPandora;
  // The signed-in player's id; empty before any sign-in (an offline start).
  std::string SignedInPlayerId() const;
  std::unique_ptr<StorePandora> storePandora;
  std::unique_ptr<PlayerPandora> playerPandora;
  std::unique_ptr<ContentPandora> contentPandora;
  std::unique_ptr<OnlineFile> onlineFile;
  std::unique_ptr<CloudScriptHandler> cloudScript;
  ErrorPandora errorPandora{*this};
  // Busy (1) while a request is unsettled, Success (0) once none is; nothing else.
  platform::BackendErrorCode m_status = platform::BackendErrorCode::Success;
  bool isUserLogged = false;
  std::string m_txtPopup;

  // Where the service answers ("http://127.0.0.1:8390"): handed in by the application before
  // first loading runs Init.
  std::string serviceUrl;
  // Where the error popup's button leads after a refused request (see above).
  std::string screenAfterRefusal = "Home";

  // Gives up what its popup held once that popup is gone without its button.
  void Update() override;

  // Gives the client library the title id and makes new sub-clients.
  void Init();
  void SetOnlineLoginVariable(const platform::SignInResult& loginResult);

  // The client library, made on first need for `serviceUrl`. A new address gives a new client:
  // the requests still in flight on the old one are given up.
  platform::BackendClient& client();

  // Sends one request with `onSuccess` and the common failure handling, and gives its handle.
  // `onSuccess` may give a follow-up request (a sign-in after adding an e-mail): the request
  // then settles as that one does.
  template <class Request, class Result, class OnSuccess>
  PandoraRequest SendRequest(ClientOperation<Request, Result> operation, Request request, OnSuccess onSuccess);
  // The same with the reply kept in the handle itself, for the sender alone to read.
  template <class Request, class Result>
  PandoraReply<Result> Send(ClientOperation<Request, Result> operation, Request request);
  // A server function's handle: not counted in `m_status`, and its failure is only shown.
  PandoraRequest StartServerFunction();

  // Step 5 of the failure handling: first loading's error popup while it exists, else ours.
  void ShowPopupError(const platform::BackendError& error);
  bool IsOwnPopupErrorShown() const { return m_errorPopup.IsShown(); }

 private:
  using Resend = std::shared_ptr<const std::function<void()>>;
  struct Failure {
    PandoraRequest request;
    Resend resend;
    bool worthRetrying = false;
  };

  PandoraRequest Track(PandoraRequest request);
  void UpdateStatus();
  void GiveUpAll(std::vector<PandoraRequest>& requests);
  // A request's answer, told to `pandora` unless it is gone.
  static void Succeeded(Pandora* pandora, const PandoraRequest& request, const PandoraRequest& followUp);
  static void Failed(Pandora* pandora, const PandoraRequest& request, const Resend& resend,
                     const platform::BackendError& error);
  void ShowOwnPopup();
  void OnOwnPopupButton();
  void GiveUpHeld();

  std::unique_ptr<platform::BackendClient> m_client;
  std::vector<PandoraRequest> m_inFlight;       // counted in m_status
  std::vector<PandoraRequest> m_serverCalls;    // not counted
  std::optional<Failure> m_failureInHand;       // the failure being handled, until the popup holds it
  std::vector<Failure> m_heldByPopup;
  PersistentErrorPopup m_errorPopup{*this};
};

template <class Request, class Result, class OnSuccess>
PandoraRequest Pandora::SendRequest(ClientOperation<Request, Result> operation, Request request, OnSuccess onSuccess) {
  const PandoraRequest sent = Track(PandoraRequest::Start());
  // The send is kept for the error popup's Retry; it refers to itself only weakly. A Retry sends
  // the write's first idempotency key again, so a write the service did but whose answer was
  // lost is answered, not done twice.
  auto send = std::make_shared<std::function<void()>>();
  auto key = std::make_shared<std::string>();
  *send = [this, operation, request = std::move(request), onSuccess = std::move(onSuccess), sent, key,
           self = std::weak_ptr<const std::function<void()>>(send)] {
    const engine::Ref<Pandora> owner(this);
    if (!key->empty()) client().ReuseIdempotencyKey(*key);
    (client().*operation)(
        request,
        [owner, onSuccess, sent](const Result& result) {
          if (sent.done()) return;
          if constexpr (std::is_same_v<std::invoke_result_t<const OnSuccess&, const Result&>, PandoraRequest>) {
            Succeeded(owner.get(), sent, onSuccess(result));
          } else {
            onSuccess(result);
            Succeeded(owner.get(), sent, PandoraRequest());
          }
        },
        [owner, sent, resend = Resend(self.lock())](const platform::BackendError& error) {
          Failed(owner.get(), sent, resend, error);
        });
    *key = client().lastIdempotencyKey();
  };
  (*send)();
  return sent;
}

template <class Request, class Result>
PandoraReply<Result> Pandora::Send(ClientOperation<Request, Result> operation, Request request) {
  auto reply = std::make_shared<std::optional<Result>>();
  PandoraRequest sent = SendRequest(operation, std::move(request), [reply](const Result& result) { *reply = result; });
  return PandoraReply<Result>(std::move(sent), std::move(reply));
}

}  // namespace vastion
