#pragma once
// The success handlers of the backend requests, one per kind: each stores its reply where the
// callers look for it. Pandora settles the request once its handler has run.
#include "Platform/Backend/AuthRecords.h"
#include "Platform/Backend/EconomyRecords.h"
#include "Platform/Backend/LeaderboardRecords.h"
#include "Platform/Backend/PlayerDataRecords.h"
#include "Platform/Backend/TitleRecords.h"
#include "Vastion/Pandora/PandoraRequest.h"

namespace vastion {

class ResultsCallback {
 public:
  // --- sign-in and accounts ---
  static void OnLoginSuccess(const platform::SignInResult& result);
  static void OnLoginSuccessAnon(const platform::SignInResult& result);
  static void OnLoginGoogleSuccess(const platform::SignInResult& result);
  static void OnLinkGoogleSuccess(const platform::LinkGameServicesResult& result);
  // Gives the e-mail sign-in that follows: the add request settles as that one does.
  static PandoraRequest OnAddSuccess(const platform::AddUsernamePasswordResult& result);

  // --- player records ---
  static void OnGetPlayerDataSuccess(const platform::GetPlayerDataResult& result);
  static void OnUpdatePlayerDataSuccess(const platform::UpdatePlayerDataResult& result);
  static void OnGetInventoriesSuccess(const platform::GetInventoryResult& result);
  static void OnUpdateUsernameSuccess(const platform::SetDisplayNameResult& result);
  static void OnUpdateAvatarSuccess(const platform::SetAvatarUrlResult& result);
  static void OnGetAccountInfoSuccess(const platform::GetAccountInfoResult& result);
  static void OnConsumeSuccess(const platform::ConsumeItemResult& result);

  // --- catalog, store, purchases ---
  static void OnGetCatalogSuccess(const platform::GetCatalogResult& result);
  static void OnGetStoreSuccess(const platform::GetStoreResult& result);

  // --- title content ---
  static void OnEventsDataSuccess(const platform::GetTitleDataResult& result);
  static void OnUpdateConfigSuccess(const platform::GetTitleDataResult& result);
  static void OnNewsSuccess(const platform::GetTitleNewsResult& result);
  static void OnServerTimeSuccess(const platform::GetServerTimeResult& result);
  static void OnDailyRewardsSuccess(const platform::GetTitleDataResult& result);

  // --- leaderboards ---
  static void OnLeaderboadSuccess(const platform::GetLeaderboardResult& result);
  static void OnGetRankPositionSuccess(const platform::GetLeaderboardResult& result);
  static void OnPostLeaderboardSuccess(const platform::UpdateStatisticsResult& result);
};

}  // namespace vastion
