#pragma once
// The client library of the game-backend service. Each operation takes a typed request and a
// success and a failure handler and returns at once. Requests go into one FIFO and are
// performed one at a time, in the order they were sent, by the client's own worker thread over
// one keep-alive HTTP connection; each result is posted to the engine's main-thread queue, and
// the frame loop delivers it to its handler in a later frame. No reply (refused, timed out, cut
// off) is reported as the connection error 2.
//
// The client keeps the session ticket of the last successful sign-in and sends it with every
// other request. When the service answers that the ticket expired, the client signs in again
// the way it last did (device, custom id or e-mail; a game-services code serves only once) and
// sends the request again, once.
//
// Every request that changes what the service stores carries an idempotency key of its own, and
// the service answers a request sent again with the same key with the first answer, changing
// nothing twice. A caller that sends a failed write again (the error popup's Retry) makes it carry
// the same key: ReuseIdempotencyKey(lastIdempotencyKey() as it was after the first send).
//
//   platform::BackendClient client(engine, {"http://127.0.0.1:8390"});
//   client.SetTitleId("PA1RY");
//   client.SignInWithDevice({.AndroidDeviceId = id, .CreateAccount = true},
//                           [](const platform::SignInResult& r) { ... }, [](const platform::BackendError& e) { ... });
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Backend/AuthRecords.h"
#include "Platform/Backend/BackendError.h"
#include "Platform/Backend/DailyChallengeRecords.h"
#include "Platform/Backend/EconomyRecords.h"
#include "Platform/Backend/FileRecords.h"
#include "Platform/Backend/FunctionRecords.h"
#include "Platform/Backend/HttpConnection.h"
#include "Platform/Backend/LeaderboardRecords.h"
#include "Platform/Backend/PlayerDataRecords.h"
#include "Platform/Backend/RequestQueue.h"
#include "Platform/Backend/TitleRecords.h"

namespace engine {
class Engine;
}

namespace platform {

template <class Result>
using OnSuccess = std::function<void(const Result&)>;
using OnFailure = std::function<void(const BackendError&)>;

struct BackendClientOptions {
  std::string serviceUrl;  // "http://127.0.0.1:8390"
  int connectTimeoutSeconds = 5;
  int readTimeoutSeconds = 15;
  // A longer reply body is a connection error (code 2), not read whole. Entity files (4 MiB
  // at most on our service) come back whole under it.
  std::size_t maxReplyBytes = DefaultMaxReplyBytes;
};

class BackendClient {
 public:
  BackendClient(engine::Engine& engine, BackendClientOptions options);
  // Requests still queued are dropped and no handler runs any more.
  ~BackendClient();
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  const std::string& serviceUrl() const { return m_options.serviceUrl; }
  // The idempotency key of the request sent last (empty when it was no write). Main thread only.
  const std::string& lastIdempotencyKey() const { return m_lastIdempotencyKey; }
  // The request sent next carries `key` instead of a new one, if it is a write. Main thread only.
  void ReuseIdempotencyKey(std::string key) { m_reusedIdempotencyKey = std::move(key); }

  // Added to every sign-in whose request names no title.
  void SetTitleId(std::string titleId) { m_titleId = std::move(titleId); }
  const std::string& titleId() const { return m_titleId; }

  // --- sign-in and account ---
  void SignInWithDevice(const SignInWithDeviceRequest& request, OnSuccess<SignInResult> onSuccess, OnFailure onFailure);
  void SignInWithCustomId(const SignInWithCustomIdRequest& request, OnSuccess<SignInResult> onSuccess, OnFailure onFailure);
  void SignInWithEmail(const SignInWithEmailRequest& request, OnSuccess<SignInResult> onSuccess, OnFailure onFailure);
  void SignInWithGameServices(const SignInWithGameServicesRequest& request, OnSuccess<SignInResult> onSuccess,
                              OnFailure onFailure);
  void LinkGameServices(const LinkGameServicesRequest& request, OnSuccess<LinkGameServicesResult> onSuccess,
                        OnFailure onFailure);
  void AddUsernamePassword(const AddUsernamePasswordRequest& request, OnSuccess<AddUsernamePasswordResult> onSuccess,
                           OnFailure onFailure);
  void SetDisplayName(const SetDisplayNameRequest& request, OnSuccess<SetDisplayNameResult> onSuccess,
                      OnFailure onFailure);
  void SetAvatarUrl(const SetAvatarUrlRequest& request, OnSuccess<SetAvatarUrlResult> onSuccess, OnFailure onFailure);
  void GetAccountInfo(const GetAccountInfoRequest& request, OnSuccess<GetAccountInfoResult> onSuccess,
                      OnFailure onFailure);

  // --- the player's data and inventory ---
  void GetPlayerData(const GetPlayerDataRequest& request, OnSuccess<GetPlayerDataResult> onSuccess,
                     OnFailure onFailure);
  void UpdatePlayerData(const UpdatePlayerDataRequest& request, OnSuccess<UpdatePlayerDataResult> onSuccess,
                        OnFailure onFailure);
  void GetInventory(const GetInventoryRequest& request, OnSuccess<GetInventoryResult> onSuccess, OnFailure onFailure);
  void ConsumeItem(const ConsumeItemRequest& request, OnSuccess<ConsumeItemResult> onSuccess, OnFailure onFailure);

  // --- catalog, store, purchases ---
  void GetCatalog(const GetCatalogRequest& request, OnSuccess<GetCatalogResult> onSuccess, OnFailure onFailure);
  void GetStore(const GetStoreRequest& request, OnSuccess<GetStoreResult> onSuccess, OnFailure onFailure);
  void Purchase(const PurchaseRequest& request, OnSuccess<PurchaseResult> onSuccess, OnFailure onFailure);

  // --- title content ---
  void GetTitleData(const GetTitleDataRequest& request, OnSuccess<GetTitleDataResult> onSuccess, OnFailure onFailure);
  void GetTitleNews(const GetTitleNewsRequest& request, OnSuccess<GetTitleNewsResult> onSuccess, OnFailure onFailure);
  void GetServerTime(const GetServerTimeRequest& request, OnSuccess<GetServerTimeResult> onSuccess,
                     OnFailure onFailure);

  // --- server functions ---
  void ExecuteFunction(const ExecuteFunctionRequest& request, OnSuccess<ExecuteFunctionResult> onSuccess,
                       OnFailure onFailure);

  // --- leaderboards ---
  void GetLeaderboard(const GetLeaderboardRequest& request, OnSuccess<GetLeaderboardResult> onSuccess,
                      OnFailure onFailure);
  void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                  OnSuccess<GetLeaderboardResult> onSuccess, OnFailure onFailure);
  void UpdateStatistics(const UpdateStatisticsRequest& request, OnSuccess<UpdateStatisticsResult> onSuccess,
                        OnFailure onFailure);
  // The day's challenge (a write: the first ask of a day stores its seed), and a result of it.
  void GetDailyChallenge(const GetDailyChallengeRequest& request, OnSuccess<GetDailyChallengeResult> onSuccess,
                         OnFailure onFailure);
  void SubmitDailyChallenge(const SubmitDailyChallengeRequest& request,
                            OnSuccess<SubmitDailyChallengeResult> onSuccess, OnFailure onFailure);

  // --- entity files ---
  void InitiateFileUploads(const InitiateFileUploadsRequest& request, OnSuccess<InitiateFileUploadsResult> onSuccess,
                           OnFailure onFailure);
  void FinalizeFileUploads(const FinalizeFileUploadsRequest& request, OnSuccess<FinalizeFileUploadsResult> onSuccess,
                           OnFailure onFailure);
  void AbortFileUploads(const AbortFileUploadsRequest& request, OnSuccess<AbortFileUploadsResult> onSuccess,
                        OnFailure onFailure);
  void ListFiles(const ListFilesRequest& request, OnSuccess<ListFilesResult> onSuccess, OnFailure onFailure);
  // Plain transfers to and from an absolute address (an upload or download address the
  // service gave), in the same order as every other request.
  void UploadBytes(const std::string& url, std::string bytes, std::function<void()> onSuccess, OnFailure onFailure);
  void DownloadBytes(const std::string& url, OnSuccess<std::string> onSuccess, OnFailure onFailure);

 private:
  struct Call;
  struct Worker;
  struct Outcome;

  template <class Result>
  void Send(Call call, OnSuccess<Result> onSuccess, OnFailure onFailure);
  // A write: sent with the reused key, or a new one.
  template <class Result>
  void SendWrite(Call call, OnSuccess<Result> onSuccess, OnFailure onFailure);
  void Enqueue(Call call, std::function<std::function<void()>(const Outcome&)> deliver);
  std::string WithTitle(nlohmann::json body) const;

  engine::Engine& m_engine;
  BackendClientOptions m_options;
  std::string m_titleId;
  std::string m_lastIdempotencyKey;
  std::string m_reusedIdempotencyKey;
  // Handlers posted to the main thread run only while this lives (it dies with the client).
  std::shared_ptr<char> m_alive = std::make_shared<char>(0);
  std::shared_ptr<Worker> m_worker;
  RequestQueue m_queue;  // last: stopped and joined first
};

}  // namespace platform
