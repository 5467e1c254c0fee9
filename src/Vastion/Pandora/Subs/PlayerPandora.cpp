#include "Vastion/Pandora/Subs/PlayerPandora.h"

#include "Vastion/Artemis/Artemis.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Pandora/Subs/ResultsCallback.h"

namespace vastion {
namespace {

using platform::BackendClient;

std::string SignedInPlayerId() {
  const auto& authentication = Pandora::Instance()->authenticationPandora;
  return authentication ? authentication->PlayerId() : std::string();
}

void UpdateOneKey(const std::string& key, std::string value) {
  platform::UpdatePlayerDataRequest request;
  request.Data.emplace(key, std::move(value));
  Pandora::Instance()->SendRequest(&BackendClient::UpdatePlayerData, std::move(request),
                                   std::function(&ResultsCallback::OnUpdatePlayerDataSuccess));
}

}  // namespace

void PlayerPandora::SavePlayerDataOnline() {
  const DataPlayer& record = Hestia::Instance()->dataPlayer;
  if (!record.JsonData().has_value()) return;
  UpdateOneKey(GameSettings::PLAYFAB_PLAYER_DATA_SAVE_KEY, record.ToJson());
}

void PlayerPandora::SavePlayerDailyRewardsOnline() {
  const auto& rewards = Artemis::Instance()->dailyRewards;
  if (!rewards || !rewards->dailyRewardsData) return;
  UpdateOneKey(GameSettings::PLAYFAB_PLAYER_DATA_DAILY_REWARDS_KEY, rewards->dailyRewardsData->ToJson());
}

void PlayerPandora::GetPlayerDataOnline() {
  playerDataTaken = false;
  platform::GetPlayerDataRequest request;
  request.PlayerId = SignedInPlayerId();
  Pandora::Instance()->SendRequest(&BackendClient::GetPlayerData, std::move(request),
                                   std::function(&ResultsCallback::OnGetPlayerDataSuccess));
}

void PlayerPandora::GetPlayerInventories() {
  Pandora::Instance()->SendRequest(&BackendClient::GetInventory, platform::GetInventoryRequest{},
                                   std::function(&ResultsCallback::OnGetInventoriesSuccess));
}

void PlayerPandora::ChangeUsername(const std::string& name) {
  Pandora::Instance()->SendRequest(&BackendClient::SetDisplayName, platform::SetDisplayNameRequest{name},
                                   std::function(&ResultsCallback::OnUpdateUsernameSuccess));
}

void PlayerPandora::UpdateAvatar(const std::string& url) {
  Pandora::Instance()->SendRequest(&BackendClient::SetAvatarUrl, platform::SetAvatarUrlRequest{url},
                                   std::function(&ResultsCallback::OnUpdateAvatarSuccess));
}

void PlayerPandora::GetAccountInfo() {
  Pandora::Instance()->SendRequest(&BackendClient::GetAccountInfo, platform::GetAccountInfoRequest{SignedInPlayerId()},
                                   std::function(&ResultsCallback::OnGetAccountInfoSuccess));
}

void PlayerPandora::ConsumeItemInventory(const platform::ItemInstance& itemInstance, std::int32_t amount) {
  Pandora::Instance()->SendRequest(&BackendClient::ConsumeItem,
                                   platform::ConsumeItemRequest{itemInstance.ItemInstanceId, amount},
                                   std::function(&ResultsCallback::OnConsumeSuccess));
}

}  // namespace vastion
