/*
 * Turns operations on the player's own data into backend requests. The methods fill a request
 * record and pass it to Pandora's SendRequest, together with the client method to call and the
 * ResultsCallback handler for a successful reply. Callers get a PandoraRequest handle back; the
 * data itself arrives later, when the handler writes it to inventoriesData, accountInfo or the
 * game's own records.
 */
#include "Vastion/Pandora/Subs/PlayerPandora.h"

#include "Vastion/Artemis/Artemis.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Pandora/Subs/ResultsCallback.h"

namespace vastion {
namespace {

using platform::BackendClient;

// Read afresh for each request instead of being stored here. Without an authentication object the
// id is an empty string.
std::string SignedInPlayerId() {
  const auto& authentication = Pandora::Instance()->authenticationPandora;
  return authentication ? authentication->PlayerId() : std::string();
}

// Shared by the two saves. The update carries a single entry, so saving the daily rewards does not
// send the player's record along, nor the other way round.
PandoraRequest UpdateOneKey(const std::string& key, std::string value) {
  platform::UpdatePlayerDataRequest request;
  request.Data.emplace(key, std::move(value));
  return Pandora::Instance()->SendRequest(&BackendClient::UpdatePlayerData, std::move(request),
                                          std::function(&ResultsCallback::OnUpdatePlayerDataSuccess));
}

}  // namespace

PandoraRequest PlayerPandora::SavePlayerDataOnline() {
  const DataPlayer& record = Hestia::Instance()->dataPlayer;
  // Stopping here also keeps a device without progress from writing an empty record over the cloud
  // copy, the counterpart of the check made when that copy is downloaded.
  if (!record.JsonData().has_value()) return {};
  return UpdateOneKey(GameSettings::PLAYFAB_PLAYER_DATA_SAVE_KEY, record.ToJson());
}

PandoraRequest PlayerPandora::SavePlayerDailyRewardsOnline() {
  const auto& rewards = Artemis::Instance()->dailyRewards;
  // Two separate cases: the dailyRewards object may not exist yet, or it may exist without any
  // data loaded into it.
  if (!rewards || !rewards->dailyRewardsData) return {};
  return UpdateOneKey(GameSettings::PLAYFAB_PLAYER_DATA_DAILY_REWARDS_KEY, rewards->dailyRewardsData->ToJson());
}

PandoraRequest PlayerPandora::GetPlayerDataOnline() {
  // Cleared before sending because the success handler can only set it to true. Otherwise a failed
  // request, or a reply without a usable record, would leave the answer of an earlier download
  // standing.
  playerDataTaken = false;
  platform::GetPlayerDataRequest request;
  request.PlayerId = SignedInPlayerId();
  return Pandora::Instance()->SendRequest(&BackendClient::GetPlayerData, std::move(request),
                                          std::function(&ResultsCallback::OnGetPlayerDataSuccess));
}

PandoraRequest PlayerPandora::GetPlayerInventories() {
  return Pandora::Instance()->SendRequest(&BackendClient::GetInventory, platform::GetInventoryRequest{},
                                          std::function(&ResultsCallback::OnGetInventoriesSuccess));
}

PandoraRequest PlayerPandora::ChangeUsername(const std::string& name) {
  return Pandora::Instance()->SendRequest(&BackendClient::SetDisplayName, platform::SetDisplayNameRequest{name},
                                          std::function(&ResultsCallback::OnUpdateUsernameSuccess));
}

PandoraRequest PlayerPandora::UpdateAvatar(const std::string& url) {
  return Pandora::Instance()->SendRequest(&BackendClient::SetAvatarUrl, platform::SetAvatarUrlRequest{url},
                                          std::function(&ResultsCallback::OnUpdateAvatarSuccess));
}

PandoraRequest PlayerPandora::GetAccountInfo() {
  return Pandora::Instance()->SendRequest(&BackendClient::GetAccountInfo,
                                          platform::GetAccountInfoRequest{SignedInPlayerId()},
                                          std::function(&ResultsCallback::OnGetAccountInfoSuccess));
}

// The item is named by its ItemInstanceId, the copy the player owns, not by its catalog id. The
// success handler stores nothing, so inventoriesData keeps its earlier content until
// GetPlayerInventories is answered.
PandoraRequest PlayerPandora::ConsumeItemInventory(const platform::ItemInstance& itemInstance, std::int32_t amount) {
  return Pandora::Instance()->SendRequest(&BackendClient::ConsumeItem,
                                          platform::ConsumeItemRequest{itemInstance.ItemInstanceId, amount},
                                          std::function(&ResultsCallback::OnConsumeSuccess));
}

}  // namespace vastion
