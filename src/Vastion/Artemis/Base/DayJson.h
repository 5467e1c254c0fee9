#pragma once
// One day's reward of the daily-rewards record.
#include <cstdint>
#include <string>

namespace vastion {

struct DayJson {
  std::int32_t Day = 0;  // 1 to 31: the entry's position + 1
  std::int32_t Amount = 0;
  std::string Reward;  // a currency code
  bool WasClaimed = false;

  friend bool operator==(const DayJson&, const DayJson&) = default;
};

}  // namespace vastion
