#include "Platform/Backend/BackendClient.h"

#include <cstdio>
#include <optional>
#include <random>

#include "Engine/Engine.h"
#include "Engine/Tasks/OutsideWork.h"
#include "Platform/Backend/HttpConnection.h"

namespace platform {
namespace {

enum class CallKind {
  SignIn,             // public; its reply carries the ticket
  RefreshableSignIn,  // the same, and it may be repeated when the ticket expires
  Ticketed,           // sent with the ticket
  Transfer,           // a plain transfer to an absolute address
};

// The upper bound is exclusive: 200 and 299 succeed, while 199 and 300 become errors in
// Worker::Read.
bool IsSuccess(int status) { return status >= 200 && status < 300; }

// 128 random bits in hex: unique enough that two writes never share a key.
std::string NewIdempotencyKey() {
  // One generator per thread, so drawing a key needs no lock.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  // Two 64-bit values at 16 hex digits each make 32 characters, plus the terminating zero.
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random()),
                static_cast<unsigned long long>(random()));
  return text;
}

}  // namespace

// The operations fill this by position, so the order of the fields is part of its use: a new field
// belongs at the end, or every braced Call must change.
struct BackendClient::Call {
  CallKind kind = CallKind::Ticketed;
  std::string method = "POST";
  std::string target;  // a path on the service, or an absolute address for a transfer
  std::string body;
  std::string contentType = "application/json";
  std::string idempotencyKey;  // writes only
};

// A success's reply body, or the failure.
struct BackendClient::Outcome {
  std::string body;
  std::optional<BackendError> error;
};

// What only the worker thread touches: the connection, the ticket and how to sign in again.
struct BackendClient::Worker {
  Worker(const std::string& origin, HttpTimeouts timeouts, std::size_t maxReplyBytes)
      : service(origin, timeouts, maxReplyBytes), timeouts(timeouts), maxReplyBytes(maxReplyBytes) {}

  // Runs a call to its end, with at most one repeat. If a ticketed call fails as expired and a
  // sign-in is remembered, it signs in again and sends the call once more. A second expiry is
  // returned as it is, so this cannot loop. Sign-ins are not repeated here, and without a
  // remembered sign-in the expiry goes straight to the caller.
  Outcome Perform(const Call& call) {
    if (call.kind == CallKind::Transfer) return Transfer(call);
    Outcome outcome = Exchange(call);
    const bool expired = outcome.error && outcome.error->code == BackendErrorCode::SessionExpired;
    if (call.kind == CallKind::Ticketed && expired && refresh) {
      if (Exchange(*refresh).error) return outcome;  // the expiry is the failure the caller sees
      // The same Call goes out again, so a write keeps its idempotency key, while Exchange picks
      // up the ticket the sign-in just stored.
      outcome = Exchange(call);
    }
    return outcome;
  }

  // One request and its reply on the service connection. A successful sign-in also replaces the
  // ticket here, before any later call in the queue is sent, so an operation queued right behind a
  // sign-in already goes out with the new ticket.
  Outcome Exchange(const Call& call) {
    // The conditional makes a temporary string, a copy of the ticket or an empty one, and the
    // reference keeps it alive until the end of the function.
    const std::string& bearer = call.kind == CallKind::Ticketed ? ticket : std::string();
    Outcome outcome =
        Read(service.Send(call.method, call.target, call.body, call.contentType, bearer, call.idempotencyKey));
    if (outcome.error || call.kind == CallKind::Ticketed) return outcome;
    // With exceptions turned off, unreadable text gives a discarded value that is no object. The
    // old ticket then stays, and Send reports the unreadable reply when it parses the body itself.
    const auto reply = nlohmann::json::parse(outcome.body, nullptr, false);
    if (reply.is_object() && reply.contains("SessionTicket") && reply["SessionTicket"].is_string()) {
      ticket = reply["SessionTicket"].get<std::string>();
      if (call.kind == CallKind::RefreshableSignIn) {
        // When Perform repeats the remembered sign-in, `call` is the very object held in
        // `refresh`, and this assigns it to itself without changing it.
        refresh = call;
      } else {
        refresh.reset();  // an account signed in another way must not be swapped back silently
      }
    }
    return outcome;
  }

  // Sends to an absolute address without the session ticket or an idempotency key. An address on
  // the service's own origin uses the kept connection; any other gets a connection that lasts for
  // this one call.
  Outcome Transfer(const Call& call) {
    const auto address = HttpAddress::Parse(call.target);
    if (!address) return {{}, BackendError::Connection("not an http address: " + call.target)};
    if (address->origin == service.origin()) {
      return Read(service.Send(call.method, address->path, call.body, call.contentType, {}));
    }
    HttpConnection other(address->origin, timeouts, maxReplyBytes);
    return Read(other.Send(call.method, address->path, call.body, call.contentType, {}));
  }

  // Sorts an exchange into three cases: no reply is a connection error, a status outside 200 to
  // 299 is an error made from the status and body, and the rest is a success whose body is moved
  // out.
  static Outcome Read(HttpOutcome http) {
    if (!http.reply) return {{}, BackendError::Connection(http.failure)};
    if (!IsSuccess(http.reply->status)) return {{}, BackendError::FromReply(http.reply->status, http.reply->body)};
    return {std::move(http.reply->body), std::nullopt};
  }

  HttpConnection service;
  HttpTimeouts timeouts;
  std::size_t maxReplyBytes;
  std::string ticket;
  // Empty until a sign-in that can be repeated has succeeded, and emptied again by a game-services
  // sign-in.
  std::optional<Call> refresh;
};

// Members are built in the order the header declares them, so m_options must stay declared before
// m_worker, which reads it here.
BackendClient::BackendClient(engine::Engine& engine, BackendClientOptions options)
    : m_engine(engine),
      m_options(std::move(options)),
      m_worker(std::make_shared<Worker>(m_options.serviceUrl,
                                        HttpTimeouts{m_options.connectTimeoutSeconds, m_options.readTimeoutSeconds},
                                        m_options.maxReplyBytes)) {}

// Must run on the main thread, where posted handlers check m_alive; elsewhere the client could go
// away between that check and the handler. Dropping m_alive first makes results already posted, or
// posted while the queue stops, do nothing.
BackendClient::~BackendClient() {
  m_alive.reset();
  m_worker->service.Stop();
  m_queue.Stop();
}

// Hands a call to the worker. `deliver` runs there and must not touch the client; the function it
// returns runs later on the main thread. The engine is held by plain pointer, so it must outlive
// the client.
void BackendClient::Enqueue(Call call, std::function<std::function<void()>(const Outcome&)> deliver) {
  // A reused key serves the one request sent next, whatever it is.
  m_reusedIdempotencyKey.clear();
  // Empty for reads, sign-ins and transfers, so a caller that may retry a write must take the key
  // right after sending it, before the next request replaces it.
  m_lastIdempotencyKey = call.idempotencyKey;
  auto pending = std::make_shared<engine::OutsideWork>(m_engine);
  std::weak_ptr<char> alive = m_alive;
  engine::Engine* engine = &m_engine;
  // The job shares ownership of the worker and captures no `this`, so it does not depend on the
  // client object itself.
  m_queue.Push([worker = m_worker, call = std::move(call), deliver = std::move(deliver), pending, alive, engine] {
    std::function<void()> handler = deliver(worker->Perform(call));
    // Posted before `pending` ends, so a waiting frame wakes with the result already queued.
    engine->Post([alive, handler = std::move(handler)] {
      if (!alive.expired()) handler();
    });
  });
}

// Adds typed parsing to Enqueue. The result sits behind a shared pointer, so copying the handler
// on its way to the main thread does not copy the record. Either handler may be empty.
template <class Result>
void BackendClient::Send(Call call, OnSuccess<Result> onSuccess, OnFailure onFailure) {
  Enqueue(std::move(call), [onSuccess = std::move(onSuccess),
                            onFailure = std::move(onFailure)](const Outcome& outcome) -> std::function<void()> {
    auto fail = [onFailure](BackendError error) -> std::function<void()> {
      return [onFailure, error = std::move(error)] {
        if (onFailure) onFailure(error);
      };
    };
    if (outcome.error) return fail(*outcome.error);
    // Even a result without fields needs a body that is valid JSON: an empty 200 reply throws here
    // and reaches onFailure as a connection error. The handlers run later, outside this try, so
    // their own exceptions are not caught here.
    try {
      // Parsed here, on the worker, so the frame only runs the handler.
      auto result = std::make_shared<const Result>(nlohmann::json::parse(outcome.body).template get<Result>());
      return [onSuccess, result] {
        if (onSuccess) onSuccess(*result);
      };
    } catch (const std::exception& unreadable) {
      return fail(BackendError::Connection(std::string("unreadable reply: ") + unreadable.what()));
    }
  });
}

// Settles the title when the operation is called: a title named in the request wins, then the
// client's own, and with neither the key is left out. With SetTitleId("PA1RY"), a body holding
// "TitleId": "" is sent with "PA1RY". A later SetTitleId changes neither queued sign-ins nor the
// one remembered for an expired ticket.
std::string BackendClient::WithTitle(nlohmann::json body) const {
  if (body.value("TitleId", std::string()).empty()) {
    if (m_titleId.empty()) {
      body.erase("TitleId");
    } else {
      body["TitleId"] = m_titleId;
    }
  }
  return body.dump();
}

namespace {

// ToJson is looked up by the request's type when this is instantiated, so the overloads may come
// from any of the record headers.
template <class Request>
std::string Body(const Request& request) {
  return ToJson(request).dump();
}

}  // namespace

// The body is remembered with CreateAccount as given, so a repeat after an expiry asks for exactly
// the same thing.
void BackendClient::SignInWithDevice(const SignInWithDeviceRequest& request, OnSuccess<SignInResult> onSuccess,
                                     OnFailure onFailure) {
  Send<SignInResult>({CallKind::RefreshableSignIn, "POST", "/v1/auth/device", WithTitle(ToJson(request))},
                     std::move(onSuccess), std::move(onFailure));
}

void BackendClient::SignInWithCustomId(const SignInWithCustomIdRequest& request, OnSuccess<SignInResult> onSuccess,
                                       OnFailure onFailure) {
  Send<SignInResult>({CallKind::RefreshableSignIn, "POST", "/v1/auth/custom", WithTitle(ToJson(request))},
                     std::move(onSuccess), std::move(onFailure));
}

void BackendClient::SignInWithEmail(const SignInWithEmailRequest& request, OnSuccess<SignInResult> onSuccess,
                                    OnFailure onFailure) {
  Send<SignInResult>({CallKind::RefreshableSignIn, "POST", "/v1/auth/email", WithTitle(ToJson(request))},
                     std::move(onSuccess), std::move(onFailure));
}

void BackendClient::SignInWithGameServices(const SignInWithGameServicesRequest& request, OnSuccess<SignInResult> onSuccess,
                                           OnFailure onFailure) {
  // A server auth code serves once: this sign-in cannot be repeated when the ticket expires.
  Send<SignInResult>({CallKind::SignIn, "POST", "/v1/auth/game-services", WithTitle(ToJson(request))},
                     std::move(onSuccess), std::move(onFailure));
}

// The key must be chosen before Send, because Enqueue clears the reused key. With "k1" set for
// reuse, the next write carries "k1" and the one after it a new key; a read sent in between uses
// up "k1" without carrying it.
template <class Result>
void BackendClient::SendWrite(Call call, OnSuccess<Result> onSuccess, OnFailure onFailure) {
  call.idempotencyKey = m_reusedIdempotencyKey.empty() ? NewIdempotencyKey() : m_reusedIdempotencyKey;
  Send<Result>(std::move(call), std::move(onSuccess), std::move(onFailure));
}

// Defines an operation whose request type is named after it: GetStore takes a GetStoreRequest. The
// result type is given separately, since two leaderboard operations share one.
#define PAIRLY_TICKETED(Operation, Result, path)                                                         \
  void BackendClient::Operation(const Operation##Request& request, OnSuccess<Result> onSuccess,         \
                                OnFailure onFailure) {                                                  \
    Send<Result>({CallKind::Ticketed, "POST", path, Body(request)}, std::move(onSuccess), std::move(onFailure)); \
  }

// A request that changes what the service stores: sent with an idempotency key.
#define PAIRLY_TICKETED_WRITE(Operation, Result, path)                                                   \
  void BackendClient::Operation(const Operation##Request& request, OnSuccess<Result> onSuccess,         \
                                OnFailure onFailure) {                                                  \
    SendWrite<Result>({CallKind::Ticketed, "POST", path, Body(request)}, std::move(onSuccess),           \
                      std::move(onFailure));                                                            \
  }

PAIRLY_TICKETED_WRITE(LinkGameServices, LinkGameServicesResult, "/v1/account/link-game-services")
PAIRLY_TICKETED_WRITE(AddUsernamePassword, AddUsernamePasswordResult, "/v1/account/add-username-password")
PAIRLY_TICKETED_WRITE(SetDisplayName, SetDisplayNameResult, "/v1/account/display-name")
PAIRLY_TICKETED_WRITE(SetAvatarUrl, SetAvatarUrlResult, "/v1/account/avatar")
PAIRLY_TICKETED(GetAccountInfo, GetAccountInfoResult, "/v1/account/info")
PAIRLY_TICKETED(GetPlayerData, GetPlayerDataResult, "/v1/player/data/get")
PAIRLY_TICKETED_WRITE(UpdatePlayerData, UpdatePlayerDataResult, "/v1/player/data/update")
PAIRLY_TICKETED(GetInventory, GetInventoryResult, "/v1/player/inventory")
PAIRLY_TICKETED_WRITE(ConsumeItem, ConsumeItemResult, "/v1/player/consume-item")
PAIRLY_TICKETED(GetCatalog, GetCatalogResult, "/v1/title/catalog")
PAIRLY_TICKETED(GetStore, GetStoreResult, "/v1/title/store")
PAIRLY_TICKETED_WRITE(Purchase, PurchaseResult, "/v1/player/purchase")
PAIRLY_TICKETED(GetTitleData, GetTitleDataResult, "/v1/title/data")
PAIRLY_TICKETED(GetTitleNews, GetTitleNewsResult, "/v1/title/news")
PAIRLY_TICKETED(GetServerTime, GetServerTimeResult, "/v1/title/time")
PAIRLY_TICKETED(GetLeaderboard, GetLeaderboardResult, "/v1/leaderboard/get")
PAIRLY_TICKETED(GetLeaderboardAroundPlayer, GetLeaderboardResult, "/v1/leaderboard/around-player")
PAIRLY_TICKETED_WRITE(UpdateStatistics, UpdateStatisticsResult, "/v1/statistics/update")
PAIRLY_TICKETED_WRITE(GetDailyChallenge, GetDailyChallengeResult, "/v1/daily/today")
PAIRLY_TICKETED_WRITE(SubmitDailyChallenge, SubmitDailyChallengeResult, "/v1/daily/submit")
PAIRLY_TICKETED_WRITE(InitiateFileUploads, InitiateFileUploadsResult, "/v1/files/initiate-upload")
PAIRLY_TICKETED_WRITE(FinalizeFileUploads, FinalizeFileUploadsResult, "/v1/files/finalize-upload")
PAIRLY_TICKETED_WRITE(AbortFileUploads, AbortFileUploadsResult, "/v1/files/abort-upload")
PAIRLY_TICKETED(ListFiles, ListFilesResult, "/v1/files/list")

#undef PAIRLY_TICKETED
#undef PAIRLY_TICKETED_WRITE

void BackendClient::ExecuteFunction(const ExecuteFunctionRequest& request, OnSuccess<ExecuteFunctionResult> onSuccess,
                                    OnFailure onFailure) {
  // ToJsonText already gives the body as text, so it is passed on without Body. Function calls are
  // sent as writes and carry a key.
  SendWrite<ExecuteFunctionResult>({CallKind::Ticketed, "POST", "/v1/functions/execute", ToJsonText(request)},
                                   std::move(onSuccess), std::move(onFailure));
}

// Calls Enqueue directly because the reply body is not JSON to parse: any 2xx status is a success.
// The bytes are moved into the call, so a caller that wants to retry must keep its own copy.
void BackendClient::UploadBytes(const std::string& url, std::string bytes, std::function<void()> onSuccess,
                                OnFailure onFailure) {
  Call call{CallKind::Transfer, "PUT", url, std::move(bytes), "application/octet-stream"};
  Enqueue(std::move(call), [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
                               const Outcome& outcome) -> std::function<void()> {
    if (outcome.error) return [onFailure, error = *outcome.error] { if (onFailure) onFailure(error); };
    return [onSuccess] { if (onSuccess) onSuccess(); };
  });
}

// Hands over the reply body unparsed; one larger than maxReplyBytes fails instead. As with
// uploads, an address that cannot be parsed is reported through onFailure in a later frame, not at
// the call.
void BackendClient::DownloadBytes(const std::string& url, OnSuccess<std::string> onSuccess, OnFailure onFailure) {
  Enqueue(Call{CallKind::Transfer, "GET", url, {}, {}},
          [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
              const Outcome& outcome) -> std::function<void()> {
            if (outcome.error) return [onFailure, error = *outcome.error] { if (onFailure) onFailure(error); };
            return [onSuccess, bytes = std::make_shared<const std::string>(outcome.body)] {
              if (onSuccess) onSuccess(*bytes);
            };
          });
}

}  // namespace platform
