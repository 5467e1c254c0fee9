#include "Vastion/Pandora/Subs/ContentPandora.h"

#include "Vastion/GameSettings.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Pandora/Subs/ResultsCallback.h"

namespace vastion {
namespace {

using platform::BackendClient;

void TitleData(const std::string& key, void (*onSuccess)(const platform::GetTitleDataResult&)) {
  Pandora::Instance()->SendRequest(&BackendClient::GetTitleData, platform::GetTitleDataRequest{{key}},
                                   std::function(onSuccess));
}

}  // namespace

void ContentPandora::GetEventsData() { TitleData(GameSettings::PLAYFAB_EVENTS_DATA, &ResultsCallback::OnEventsDataSuccess); }

void ContentPandora::GetUpdateConfig() {
  TitleData(GameSettings::PLAYFAB_UPDATE_CONFIG, &ResultsCallback::OnUpdateConfigSuccess);
}

void ContentPandora::GetDailyRewardsConfig() {
  TitleData(GameSettings::PLAYFAB_DAILY_REWARDS_DATA, &ResultsCallback::OnDailyRewardsSuccess);
}

void ContentPandora::GetNews() {
  Pandora::Instance()->SendRequest(&BackendClient::GetTitleNews, platform::GetTitleNewsRequest{GameSettings::MAX_GET_NEWS},
                                   std::function(&ResultsCallback::OnNewsSuccess));
}

void ContentPandora::GetServerTime() {
  Pandora::Instance()->SendRequest(&BackendClient::GetServerTime, platform::GetServerTimeRequest{},
                                   std::function(&ResultsCallback::OnServerTimeSuccess));
}

}  // namespace vastion
