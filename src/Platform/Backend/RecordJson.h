#pragma once
// Reading the service's replies into records: a key that is missing or null leaves the
// record's default; a value of the wrong type throws nlohmann::json::exception, which the
// client turns into a failure of the request.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Time/DateTime.h"
#include "Platform/Backend/BackendTime.h"

namespace platform::recordjson {

template <class T>
void Read(const nlohmann::json& object, const char* key, T& field) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  found->get_to(field);
}

template <class T>
void Read(const nlohmann::json& object, const char* key, std::optional<T>& field) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  field = found->get<T>();
}

inline void ReadTime(const nlohmann::json& object, const char* key, std::optional<engine::DateTime>& field) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  field = BackendTime::Parse(found->get<std::string>());
}

}  // namespace platform::recordjson
