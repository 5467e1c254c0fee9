#pragma once
// The daily-rewards record: the month it was built for, the login-streak rewards and one reward
// per day. The title data "DailyRewards2" and the player's copy "PLAYER_DAILY_REWARDS" have this
// one JSON form:
//   {"Month":3,"Streaks":[{"RequireDays":3,"AmountReward":300,"Reward":"GD","WasClaimed":false}],
//    "Days":[{"Day":1,"Amount":100,"Reward":"GD","WasClaimed":false}]}
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Vastion/Artemis/Base/DayJson.h"
#include "Vastion/Artemis/Base/LoginStreakJson.h"

namespace vastion {

struct DailyRewardsJson {
  std::int32_t Month = 0;
  std::vector<LoginStreakJson> Streaks;
  std::vector<DayJson> Days;

  // Keys in the order above, no white space.
  std::string ToJson() const;
  // None unless the text has the form above: every key present, of its type.
  static std::optional<DailyRewardsJson> FromJson(std::string_view text);

  friend bool operator==(const DailyRewardsJson&, const DailyRewardsJson&) = default;
};

}  // namespace vastion
