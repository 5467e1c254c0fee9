#pragma once
#include <cstdint>
#include <string>

namespace platform {

// One incremental achievement as the game-services identity holds it for an account.
struct AchievementProgress {
  std::string achievementId;
  std::int64_t currentSteps = 0;
  friend bool operator==(const AchievementProgress&, const AchievementProgress&) = default;
};

}  // namespace platform
