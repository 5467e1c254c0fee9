/*
 * Converts leaderboard queries and statistic updates to and from JSON. Both queries share
 * ConstraintsJson for the profile flags, and both leaderboard results are read through
 * GetLeaderboardResult, whose rows go through the LeaderboardEntry overload.
 */
#include "Platform/Backend/LeaderboardRecords.h"

#include "Platform/Backend/RecordJson.h"

namespace platform {

using recordjson::Read;

namespace {

nlohmann::json ConstraintsJson(const ProfileConstraints& constraints) {
  // Both flags are written even when false, so the request states its choice in full.
  return {{"ShowDisplayName", constraints.ShowDisplayName}, {"ShowAvatarUrl", constraints.ShowAvatarUrl}};
}

}  // namespace

nlohmann::json ToJson(const GetLeaderboardRequest& request) {
  return {{"StatisticName", request.StatisticName},
          {"StartPosition", request.StartPosition},
          {"MaxResultsCount", request.MaxResultsCount},
          {"ProfileConstraints", ConstraintsJson(request.ProfileConstraints)}};
}

nlohmann::json ToJson(const GetLeaderboardAroundPlayerRequest& request) {
  nlohmann::json body = {{"StatisticName", request.StatisticName},
                         {"ProfileConstraints", ConstraintsJson(request.ProfileConstraints)}};
  if (!request.PlayerId.empty()) body["PlayerId"] = request.PlayerId;
  // Tests for presence, not for the number: a count set to 0 is still sent.
  if (request.MaxResultsCount) body["MaxResultsCount"] = *request.MaxResultsCount;
  return body;
}

nlohmann::json ToJson(const UpdateStatisticsRequest& request) {
  // An explicit array, so that a request with no updates sends [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (const StatisticUpdate& update : request.Statistics) {
    list.push_back({{"StatisticName", update.StatisticName}, {"Value", update.Value}});
  }
  return {{"Statistics", list}};
}

void from_json(const nlohmann::json& json, LeaderboardEntry& entry) {
  Read(json, "DisplayName", entry.DisplayName);
  Read(json, "PlayerId", entry.PlayerId);
  Read(json, "Position", entry.Position);
  Read(json, "StatValue", entry.StatValue);
  // Without a Profile object the row keeps an empty profile; the row's own PlayerId and
  // DisplayName are not copied into it.
  if (const auto profile = json.find("Profile"); profile != json.end() && profile->is_object()) {
    Read(*profile, "PlayerId", entry.Profile.PlayerId);
    Read(*profile, "DisplayName", entry.Profile.DisplayName);
    Read(*profile, "AvatarUrl", entry.Profile.AvatarUrl);
  }
}

void from_json(const nlohmann::json& json, GetLeaderboardResult& result) {
  Read(json, "Leaderboard", result.Leaderboard);
  recordjson::ReadTime(json, "NextReset", result.NextReset);
}

// Nothing is read from the reply; the overload lets this result be converted like the others.
void from_json(const nlohmann::json&, UpdateStatisticsResult&) {}

}  // namespace platform
