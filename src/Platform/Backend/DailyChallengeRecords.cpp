#include "Platform/Backend/DailyChallengeRecords.h"

#include "Platform/Backend/RecordJson.h"

namespace platform {

using recordjson::Read;

namespace {

std::optional<DailyBest> ReadBest(const nlohmann::json& json) {
  const auto found = json.find("Best");
  if (found == json.end() || !found->is_object()) return std::nullopt;
  DailyBest best;
  Read(*found, "TimeMs", best.TimeMs);
  Read(*found, "Attempts", best.Attempts);
  return best;
}

}  // namespace

nlohmann::json ToJson(const GetDailyChallengeRequest&) { return nlohmann::json::object(); }

nlohmann::json ToJson(const SubmitDailyChallengeRequest& request) {
  return {{"Day", request.Day}, {"TimeMs", request.TimeMs}, {"Attempts", request.Attempts}, {"Taps", request.Taps}};
}

void from_json(const nlohmann::json& json, GetDailyChallengeResult& result) {
  Read(json, "Day", result.Day);
  Read(json, "Seed", result.Seed);
  Read(json, "Cards", result.Cards);
  recordjson::ReadTime(json, "EndsAt", result.EndsAt);
  Read(json, "SecondsLeft", result.SecondsLeft);
  Read(json, "StatisticName", result.StatisticName);
  result.Best = ReadBest(json);
}

void from_json(const nlohmann::json& json, SubmitDailyChallengeResult& result) {
  result.Best = ReadBest(json).value_or(DailyBest{});
  Read(json, "Improved", result.Improved);
  Read(json, "FirstFinish", result.FirstFinish);
  Read(json, "Position", result.Position);
  if (const auto reward = json.find("Reward"); reward != json.end() && reward->is_object()) {
    std::int32_t amount = 0;
    Read(*reward, "Amount", amount);
    result.RewardAmount = amount;
  }
}

}  // namespace platform
