#pragma once
// One login-streak reward of the daily-rewards record, unlocked by consecutive claimed days.
#include <cstdint>
#include <string>

namespace vastion {

struct LoginStreakJson {
  std::int32_t RequireDays = 0;  // also the entry's identity when it is marked claimed
  std::int32_t AmountReward = 0;
  std::string Reward;  // a currency code
  bool WasClaimed = false;

  friend bool operator==(const LoginStreakJson&, const LoginStreakJson&) = default;
};

}  // namespace vastion
