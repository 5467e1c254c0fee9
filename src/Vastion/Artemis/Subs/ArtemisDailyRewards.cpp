/*
 * Derives the login streak from the claim flags of the day entries.
 */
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

}  // namespace vastion
