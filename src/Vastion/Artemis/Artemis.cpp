#include "Vastion/Artemis/Artemis.h"

#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Pandora/Pandora.h"

namespace vastion {
// Replaces the whole holder, so a record already held is dropped.
void Artemis::Init() { dailyRewards = std::make_unique<ArtemisDailyRewards>(); }

void Artemis::SetupDailyRewards() { m_setup = StartCoroutine(SetupTask()); }

void Artemis::SaveDailyRewards() { m_save = StartCoroutine(SaveTask()); }

void Artemis::RollOverMonth() { m_rollOver = StartCoroutine(RollOverTask()); }

engine::Task Artemis::SetupTask() {
  Pandora& pandora = Framework().pandora();
  if (!pandora.contentPandora) co_return;  // the backend facade is not set up (offline)
  const auto sent = pandora.contentPandora->GetDailyRewardsConfig();
  const auto fetched = co_await sent;
  if (!fetched) co_return;
  const auto found = fetched->Data.find(GameSettings::PLAYFAB_DAILY_REWARDS_DATA);
  if (found == fetched->Data.end()) co_return;
  auto configured = DailyRewardsJson::FromJson(found->second);
  if (!configured) co_return;
  // The month is the record's own; the title data's is not used.
  configured->Month = Framework().gaia().serverTime.Month();
  if (!dailyRewards) Init();
  dailyRewards->dailyRewardsData = std::move(*configured);
}

engine::Task Artemis::SaveTask() {
  Pandora& pandora = Framework().pandora();
  if (!pandora.playerPandora) co_return;
  co_await pandora.playerPandora->SavePlayerDailyRewardsOnline();
}

engine::Task Artemis::RollOverTask() {
  const int month = Framework().gaia().serverTime.Month();
  const bool current = dailyRewards && dailyRewards->dailyRewardsData && dailyRewards->dailyRewardsData->Month == month;
  if (current) co_return;
  co_await SetupTask();
  co_await SaveTask();
}

}  // namespace vastion
