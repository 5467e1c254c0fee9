#include "Vastion/Pandora/Subs/ContentPandora.h"

#include "Vastion/GameSettings.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Pandora/Subs/ResultsCallback.h"

namespace vastion {
namespace {

using platform::BackendClient;

PandoraReply<platform::GetTitleDataResult> TitleData(Context& context, const std::string& key) {
  return context.pandora().Send(&BackendClient::GetTitleData, platform::GetTitleDataRequest{{key}});
}

}  // namespace

PandoraReply<platform::GetTitleDataResult> ContentPandora::GetEventsData() {
  return TitleData(Framework(), GameSettings::PLAYFAB_EVENTS_DATA);
}

PandoraReply<platform::GetTitleDataResult> ContentPandora::GetUpdateConfig() {
  return TitleData(Framework(), GameSettings::PLAYFAB_UPDATE_CONFIG);
}

PandoraReply<platform::GetTitleDataResult> ContentPandora::GetDailyRewardsConfig() {
  return TitleData(Framework(), GameSettings::PLAYFAB_DAILY_REWARDS_DATA);
}

PandoraReply<platform::GetTitleNewsResult> ContentPandora::GetNews() {
  return Framework().pandora().Send(&BackendClient::GetTitleNews, platform::GetTitleNewsRequest{GameSettings::MAX_GET_NEWS});
}

PandoraRequest ContentPandora::GetServerTime() {
  return Framework().pandora().SendRequest(&BackendClient::GetServerTime, platform::GetServerTimeRequest{},
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnServerTimeSuccess));
}

}  // namespace vastion
