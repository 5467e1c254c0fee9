#pragma once
// The player's key-value data: read all (or some keys), update given keys only.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Time/DateTime.h"

namespace platform {

struct GetPlayerDataRequest {
  std::string PlayerId;           // empty: the signed-in player
  std::vector<std::string> Keys;  // empty: every key
};

struct PlayerDataRecord {
  std::string Value;
  std::optional<engine::DateTime> LastUpdated;
};

struct GetPlayerDataResult {
  std::map<std::string, PlayerDataRecord> Data;
};

struct UpdatePlayerDataRequest {
  // Only these keys change; the others stay as they are.
  std::map<std::string, std::string> Data;
};
struct UpdatePlayerDataResult {};

nlohmann::json ToJson(const GetPlayerDataRequest& request);
nlohmann::json ToJson(const UpdatePlayerDataRequest& request);

void from_json(const nlohmann::json& json, GetPlayerDataResult& result);
void from_json(const nlohmann::json& json, UpdatePlayerDataResult& result);

}  // namespace platform
