/*
 * Writes a server function call as JSON text and reads its result. The request becomes text
 * straight from an ordered_json, because passing it through plain json would sort the argument
 * keys.
 */
#include "Platform/Backend/FunctionRecords.h"

#include "Platform/Backend/RecordJson.h"

namespace platform {

std::string ToJsonText(const ExecuteFunctionRequest& request) {
  nlohmann::ordered_json body;
  body["FunctionName"] = request.FunctionName;
  body["FunctionParameter"] = request.FunctionParameter;
  body["RecordEvent"] = request.RecordEvent;
  return body.dump();
}

void from_json(const nlohmann::json& json, ExecuteFunctionResult& result) {
  recordjson::Read(json, "FunctionName", result.FunctionName);
  // Any JSON type is taken as it is. A missing result leaves the field null, the same as an
  // explicit null.
  if (const auto found = json.find("FunctionResult"); found != json.end()) result.FunctionResult = *found;
}

}  // namespace platform
