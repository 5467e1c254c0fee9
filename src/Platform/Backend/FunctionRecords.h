#pragma once
// Server functions: a named function on the service with its argument object.
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

struct ExecuteFunctionRequest {
  std::string FunctionName;
  // Sent with its keys in the order they were added.
  nlohmann::ordered_json FunctionParameter = nlohmann::ordered_json::object();
  // Ask the service to record an event for the call.
  bool RecordEvent = false;
};

struct ExecuteFunctionResult {
  std::string FunctionName;
  nlohmann::json FunctionResult;
};

std::string ToJsonText(const ExecuteFunctionRequest& request);
void from_json(const nlohmann::json& json, ExecuteFunctionResult& result);

}  // namespace platform
