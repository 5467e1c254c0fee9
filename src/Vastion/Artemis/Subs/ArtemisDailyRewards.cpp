#include "Vastion/Artemis/Subs/ArtemisDailyRewards.h"

#include <algorithm>

namespace vastion {

std::int32_t ArtemisDailyRewards::GetStreakDays() const {
  if (!dailyRewardsData) return 0;
  std::int32_t longest = 0;
  std::int32_t run = 0;
  for (const DayJson& day : dailyRewardsData->Days) {
    // An unclaimed day restarts the run: claimed, claimed, unclaimed, claimed gives 2.
    run = day.WasClaimed ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

bool ArtemisDailyRewards::IsRewardWaiting(std::int32_t day) const {
  if (!dailyRewardsData) return false;
  const auto& days = dailyRewardsData->Days;
  if (day >= 1 && static_cast<std::size_t>(day) <= days.size() && !days[static_cast<std::size_t>(day - 1)].WasClaimed) {
    return true;
  }
  const std::int32_t streak = GetStreakDays();
  for (const LoginStreakJson& reached : dailyRewardsData->Streaks) {
    if (!reached.WasClaimed && streak >= reached.RequireDays) return true;
  }
  return false;
}

}  // namespace vastion
