#pragma once
#include <cstdint>
#include <string>

namespace platform {

// One incremental achievement as the game-services identity holds it for an account: its
// console name and total (none for an achievement the console does not define), and the steps.
struct AchievementProgress {
  std::string achievementId;
  std::string name;
  std::int64_t currentSteps = 0;
  std::int64_t totalSteps = 0;  // 0: no total known
  bool unlocked = false;
  friend bool operator==(const AchievementProgress&, const AchievementProgress&) = default;
};

}  // namespace platform
