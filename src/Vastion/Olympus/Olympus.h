#pragma once
// The leaderboard client: reads the leaderboard of the statistic "LeaderboardEvent", posts the
// player's score to it and finds the player's own row, with the request status of Pandora.
#include <cstdint>
#include <optional>
#include <vector>

#include "Engine/Time/DateTime.h"
#include "Platform/Backend/LeaderboardRecords.h"
#include "Vastion/Context.h"

namespace vastion {

class Olympus : public ContextBehaviour {
 public:
  std::vector<platform::LeaderboardEntry> listLeaderboardPlayfab;  // rank ascending
  std::optional<platform::LeaderboardEntry> currentUser;
  // None when the statistic never resets.
  std::optional<engine::DateTime> nextResetSchedule;

  void Init();
  void GetLeaderboard(std::int32_t maxCount);
  void PostIntoLeaderboard(std::int32_t val);
  void GetUserRankPosition();
};

}  // namespace vastion
