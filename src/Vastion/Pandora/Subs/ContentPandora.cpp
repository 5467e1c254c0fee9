/*
 * Asks for title-wide content, one request per call, and gives the caller the handle to await. The
 * three configurations share one helper and differ only in their title data key and handler; the
 * news and the server time have request types of their own. Pandora must exist before any of these
 * calls.
 */
#include "Vastion/Pandora/Subs/ContentPandora.h"

#include "Vastion/GameSettings.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Pandora/Subs/ResultsCallback.h"

namespace vastion {
namespace {

using platform::BackendClient;

// Asks for a single key. The handler type returns nothing, so SendRequest runs it and then settles
// the request as succeeded at once, with no follow-up request to wait for.
PandoraRequest TitleData(const std::string& key, void (*onSuccess)(const platform::GetTitleDataResult&)) {
  return Pandora::Instance()->SendRequest(&BackendClient::GetTitleData, platform::GetTitleDataRequest{{key}},
                                          std::function(onSuccess));
}

}  // namespace

PandoraRequest ContentPandora::GetEventsData() {
  return TitleData(GameSettings::PLAYFAB_EVENTS_DATA, &ResultsCallback::OnEventsDataSuccess);
}

PandoraRequest ContentPandora::GetUpdateConfig() {
  return TitleData(GameSettings::PLAYFAB_UPDATE_CONFIG, &ResultsCallback::OnUpdateConfigSuccess);
}

PandoraRequest ContentPandora::GetDailyRewardsConfig() {
  return TitleData(GameSettings::PLAYFAB_DAILY_REWARDS_DATA, &ResultsCallback::OnDailyRewardsSuccess);
}

// MAX_GET_NEWS goes in by position, as the first field of the request record.
PandoraRequest ContentPandora::GetNews() {
  return Pandora::Instance()->SendRequest(&BackendClient::GetTitleNews,
                                          platform::GetTitleNewsRequest{GameSettings::MAX_GET_NEWS},
                                          std::function(&ResultsCallback::OnNewsSuccess));
}

PandoraRequest ContentPandora::GetServerTime() {
  return Pandora::Instance()->SendRequest(&BackendClient::GetServerTime, platform::GetServerTimeRequest{},
                                          std::function(&ResultsCallback::OnServerTimeSuccess));
}

}  // namespace vastion
