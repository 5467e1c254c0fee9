#pragma once
// The success handlers of the requests whose reply changes the framework's own records (the
// sign-in, the player's record, the server clock, the leaderboard); a request whose reply is only
// its sender's gives it in its handle (PandoraReply) instead. Each runs in the context it was
// made with; Pandora settles the request once its handler has run.
#include <functional>

#include "Platform/Backend/AuthRecords.h"
#include "Platform/Backend/EconomyRecords.h"
#include "Platform/Backend/LeaderboardRecords.h"
#include "Platform/Backend/PlayerDataRecords.h"
#include "Platform/Backend/TitleRecords.h"
#include "Vastion/Context.h"
#include "Vastion/Pandora/PandoraRequest.h"

namespace vastion {

class ResultsCallback {
 public:
  explicit ResultsCallback(Context& context) : m_context(&context) {}

  // `handler` as a request's success handler, run with this context.
  template <class Reply, class Result>
  std::function<Reply(const Result&)> Bind(Reply (ResultsCallback::*handler)(const Result&) const) const {
    return [self = *this, handler](const Result& result) { return (self.*handler)(result); };
  }

  // --- sign-in and accounts ---
  void OnLoginSuccess(const platform::SignInResult& result) const;
  void OnLoginSuccessAnon(const platform::SignInResult& result) const;
  void OnLoginGoogleSuccess(const platform::SignInResult& result) const;
  void OnLinkGoogleSuccess(const platform::LinkGameServicesResult& result) const;
  // Gives the e-mail sign-in that follows: the add request settles as that one does.
  PandoraRequest OnAddSuccess(const platform::AddUsernamePasswordResult& result) const;

  // --- player records ---
  void OnGetPlayerDataSuccess(const platform::GetPlayerDataResult& result) const;
  void OnUpdatePlayerDataSuccess(const platform::UpdatePlayerDataResult& result) const;
  void OnUpdateUsernameSuccess(const platform::SetDisplayNameResult& result) const;
  void OnUpdateAvatarSuccess(const platform::SetAvatarUrlResult& result) const;
  void OnConsumeSuccess(const platform::ConsumeItemResult& result) const;

  // --- title content ---
  void OnServerTimeSuccess(const platform::GetServerTimeResult& result) const;

  // --- leaderboards ---
  void OnLeaderboadSuccess(const platform::GetLeaderboardResult& result) const;
  void OnGetRankPositionSuccess(const platform::GetLeaderboardResult& result) const;
  void OnPostLeaderboardSuccess(const platform::UpdateStatisticsResult& result) const;

 private:
  Context& Framework() const { return *m_context; }
  Context* m_context;
};

}  // namespace vastion
