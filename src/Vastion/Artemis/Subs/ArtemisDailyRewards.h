#pragma once
// The player's daily-reward record for the current month, or none until it was read from the
// backend or built fresh from the title data.
#include <cstdint>
#include <optional>

#include "Vastion/Artemis/Base/DailyRewardsJson.h"

namespace vastion {

class ArtemisDailyRewards {
 public:
  std::optional<DailyRewardsJson> dailyRewardsData;

  // The longest run of consecutive claimed days of the month; 0 without a record.
  std::int32_t GetStreakDays() const;
  // Whether something waits to be claimed on `day` of the record's month: that day's reward,
  // or a login streak reached and not claimed. False without a record.
  bool IsRewardWaiting(std::int32_t day) const;
};

}  // namespace vastion
