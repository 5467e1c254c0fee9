/*
 * Value records for reading a leaderboard, from a start position or around one player, and for
 * sending statistic updates. Both queries carry the same profile flags, and GetLeaderboardResult
 * holds the rows for either of them. Optional fields separate what the service left out from an
 * empty or zero value.
 */
#pragma once
// Leaderboards built on one player statistic, and statistic updates.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Time/DateTime.h"

namespace platform {

// Which parts of each row's profile to return.
struct ProfileConstraints {
  bool ShowDisplayName = false;
  bool ShowAvatarUrl = false;
};

struct GetLeaderboardRequest {
  std::string StatisticName;
  std::int32_t StartPosition = 0;
  std::int32_t MaxResultsCount = 10;
  // The type is qualified because the member has the same name, which would otherwise change the
  // meaning of that name inside the struct.
  platform::ProfileConstraints ProfileConstraints;
};

struct GetLeaderboardAroundPlayerRequest {
  std::string PlayerId;  // empty: the signed-in player
  std::string StatisticName;
  std::optional<std::int32_t> MaxResultsCount;  // none: the service's default
  platform::ProfileConstraints ProfileConstraints;
};

struct PlayerProfile {
  std::string PlayerId;
  // No value when the reply gives no name, for instance because ShowDisplayName was not asked for.
  std::optional<std::string> DisplayName;
  std::optional<std::string> AvatarUrl;
};

struct LeaderboardEntry {
  std::optional<std::string> DisplayName;
  std::string PlayerId;
  std::int32_t Position = 0;
  // Held by value, so it can be read even when the reply had no profile; its PlayerId is then
  // empty.
  PlayerProfile Profile;
  std::int32_t StatValue = 0;
};

struct GetLeaderboardResult {
  std::vector<LeaderboardEntry> Leaderboard;
  std::optional<engine::DateTime> NextReset;  // none: the statistic never resets
};

struct StatisticUpdate {
  std::string StatisticName;
  std::int32_t Value = 0;
};
struct UpdateStatisticsRequest {
  std::vector<StatisticUpdate> Statistics;
};
// Empty, but gives the update call a result type like the other calls have.
struct UpdateStatisticsResult {};

nlohmann::json ToJson(const GetLeaderboardRequest& request);
nlohmann::json ToJson(const GetLeaderboardAroundPlayerRequest& request);
nlohmann::json ToJson(const UpdateStatisticsRequest& request);

void from_json(const nlohmann::json& json, LeaderboardEntry& entry);
void from_json(const nlohmann::json& json, GetLeaderboardResult& result);
void from_json(const nlohmann::json& json, UpdateStatisticsResult& result);

}  // namespace platform
