#include "Vastion/Pandora/Subs/PlayerPandora.h"

#include "Vastion/Artemis/Artemis.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Pandora/Subs/ResultsCallback.h"

namespace vastion {
namespace {

using platform::BackendClient;

PandoraRequest UpdateOneKey(Context& context, const std::string& key, std::string value) {
  platform::UpdatePlayerDataRequest request;
  request.Data.emplace(key, std::move(value));
  return context.pandora().SendRequest(&BackendClient::UpdatePlayerData, std::move(request),
                                          ResultsCallback(context).Bind(&ResultsCallback::OnUpdatePlayerDataSuccess));
}

}  // namespace

PandoraRequest PlayerPandora::SavePlayerDataOnline() {
  const DataPlayer& record = Framework().hestia().dataPlayer;
  if (!record.JsonData().has_value()) return {};
  return UpdateOneKey(Framework(), GameSettings::PLAYFAB_PLAYER_DATA_SAVE_KEY, record.ToJson());
}

PandoraRequest PlayerPandora::SavePlayerDailyRewardsOnline() {
  const auto& rewards = Framework().artemis().dailyRewards;
  if (!rewards || !rewards->dailyRewardsData) return {};
  return UpdateOneKey(Framework(), GameSettings::PLAYFAB_PLAYER_DATA_DAILY_REWARDS_KEY, rewards->dailyRewardsData->ToJson());
}

PandoraRequest PlayerPandora::GetPlayerDataOnline() {
  playerDataTaken = false;
  platform::GetPlayerDataRequest request;
  request.PlayerId = Framework().pandora().SignedInPlayerId();
  return Framework().pandora().SendRequest(&BackendClient::GetPlayerData, std::move(request),
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnGetPlayerDataSuccess));
}

PandoraReply<platform::GetInventoryResult> PlayerPandora::GetPlayerInventories() {
  return Framework().pandora().Send(&BackendClient::GetInventory, platform::GetInventoryRequest{});
}

PandoraRequest PlayerPandora::ChangeUsername(const std::string& name) {
  return Framework().pandora().SendRequest(&BackendClient::SetDisplayName, platform::SetDisplayNameRequest{name},
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnUpdateUsernameSuccess));
}

PandoraRequest PlayerPandora::UpdateAvatar(const std::string& url) {
  return Framework().pandora().SendRequest(&BackendClient::SetAvatarUrl, platform::SetAvatarUrlRequest{url},
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnUpdateAvatarSuccess));
}

PandoraReply<platform::GetAccountInfoResult> PlayerPandora::GetAccountInfo() {
  return Framework().pandora().Send(&BackendClient::GetAccountInfo,
                                    platform::GetAccountInfoRequest{Framework().pandora().SignedInPlayerId()});
}

PandoraRequest PlayerPandora::ConsumeItemInventory(const platform::ItemInstance& itemInstance, std::int32_t amount) {
  return Framework().pandora().SendRequest(&BackendClient::ConsumeItem,
                                          platform::ConsumeItemRequest{itemInstance.ItemInstanceId, amount},
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnConsumeSuccess));
}

}  // namespace vastion
