/*
 * Builds JSON bodies for player-data requests and fills results from the replies, reading record
 * fields through recordjson.
 */
#include "Platform/Backend/PlayerDataRecords.h"

#include "Platform/Backend/RecordJson.h"

namespace platform {

nlohmann::json ToJson(const GetPlayerDataRequest& request) {
  nlohmann::json body = nlohmann::json::object();
  if (!request.PlayerId.empty()) body["PlayerId"] = request.PlayerId;
  if (!request.Keys.empty()) body["Keys"] = request.Keys;
  return body;
}

nlohmann::json ToJson(const UpdatePlayerDataRequest& request) { return {{"Data", request.Data}}; }

// A missing or non-object Data leaves `result` as it was, without an error. A Value of the wrong
// type still throws, with the records before it already added.
void from_json(const nlohmann::json& json, GetPlayerDataResult& result) {
  const auto data = json.find("Data");
  if (data == json.end() || !data->is_object()) return;
  for (const auto& [key, entry] : data->items()) {
    PlayerDataRecord record;
    recordjson::Read(entry, "Value", record.Value);
    recordjson::ReadTime(entry, "LastUpdated", record.LastUpdated);
    result.Data.emplace(key, std::move(record));
  }
}

void from_json(const nlohmann::json&, UpdatePlayerDataResult&) {}

}  // namespace platform
