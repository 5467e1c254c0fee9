#pragma once
// The day's challenge and a result of it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Time/DateTime.h"

namespace platform {

struct DailyBest {
  std::int32_t TimeMs = 0;
  std::int32_t Attempts = 0;
};

struct GetDailyChallengeRequest {};
struct GetDailyChallengeResult {
  std::string Day;  // "2027-01-04", a UTC day
  std::int64_t Seed = 0;
  std::int32_t Cards = 0;
  std::optional<engine::DateTime> EndsAt;
  std::int64_t SecondsLeft = 0;  // until EndsAt, by the service's clock
  std::string StatisticName;
  std::optional<DailyBest> Best;  // none: not finished yet today
};

struct SubmitDailyChallengeRequest {
  std::string Day;
  std::int32_t TimeMs = 0;
  std::int32_t Attempts = 0;
  std::vector<std::int32_t> Taps;
};
struct SubmitDailyChallengeResult {
  DailyBest Best;
  bool Improved = false;
  bool FirstFinish = false;
  std::optional<std::int32_t> RewardAmount;
  std::optional<std::int32_t> Position;  // 0-based row on the day's leaderboard
};

nlohmann::json ToJson(const GetDailyChallengeRequest& request);
nlohmann::json ToJson(const SubmitDailyChallengeRequest& request);

void from_json(const nlohmann::json& json, GetDailyChallengeResult& result);
void from_json(const nlohmann::json& json, SubmitDailyChallengeResult& result);

}  // namespace platform
