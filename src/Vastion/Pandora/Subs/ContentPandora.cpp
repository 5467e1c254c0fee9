#include "Vastion/Pandora/Subs/ContentPandora.h"

#include "Vastion/GameSettings.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Pandora/Subs/ResultsCallback.h"

namespace vastion {
namespace {

using platform::BackendClient;

PandoraRequest TitleData(Context& context, const std::string& key,
                         void (ResultsCallback::*onSuccess)(const platform::GetTitleDataResult&) const) {
  return context.pandora().SendRequest(&BackendClient::GetTitleData, platform::GetTitleDataRequest{{key}},
                                       ResultsCallback(context).Bind(onSuccess));
}

}  // namespace

PandoraRequest ContentPandora::GetEventsData() {
  return TitleData(Framework(), GameSettings::PLAYFAB_EVENTS_DATA, &ResultsCallback::OnEventsDataSuccess);
}

PandoraRequest ContentPandora::GetUpdateConfig() {
  return TitleData(Framework(), GameSettings::PLAYFAB_UPDATE_CONFIG, &ResultsCallback::OnUpdateConfigSuccess);
}

PandoraRequest ContentPandora::GetDailyRewardsConfig() {
  return TitleData(Framework(), GameSettings::PLAYFAB_DAILY_REWARDS_DATA, &ResultsCallback::OnDailyRewardsSuccess);
}

PandoraRequest ContentPandora::GetNews() {
  return Framework().pandora().SendRequest(&BackendClient::GetTitleNews,
                                          platform::GetTitleNewsRequest{GameSettings::MAX_GET_NEWS},
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnNewsSuccess));
}

PandoraRequest ContentPandora::GetServerTime() {
  return Framework().pandora().SendRequest(&BackendClient::GetServerTime, platform::GetServerTimeRequest{},
                                          ResultsCallback(Framework()).Bind(&ResultsCallback::OnServerTimeSuccess));
}

}  // namespace vastion
