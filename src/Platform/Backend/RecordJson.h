#pragma once
// Reading the service's replies into records: a key that is missing or null leaves the
// record's default; a value of the wrong type throws nlohmann::json::exception, which the
// client turns into a failure of the request.
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Time/DateTime.h"
#include "Platform/Backend/BackendTime.h"

namespace platform::recordjson {

// A number for an integer field, checked before it is narrowed: nlohmann's own conversion turns
// 1e30 into an int, or -1 into an unsigned, with undefined behaviour. A whole number written as
// a float (3.0) is still that number; a number the field cannot hold throws.
template <class T>
T Integer(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (std::in_range<T>(number)) return static_cast<T>(number);
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (std::in_range<T>(number)) return static_cast<T>(number);
  } else if (value.is_number_float()) {
    const double number = value.get<double>();
    if (number >= -0x1p63 && number < 0x1p63 && std::trunc(number) == number &&
        std::in_range<T>(static_cast<std::int64_t>(number))) {
      return static_cast<T>(number);
    }
  } else {
    return value.get<T>();  // not a number: the library's own type error
  }
  throw nlohmann::json::out_of_range::create(406, "the number does not fit its field", &value);
}

template <class T>
T Value(const nlohmann::json& value) {
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    return Integer<T>(value);
  } else {
    return value.get<T>();
  }
}

template <class T>
void Read(const nlohmann::json& object, const char* key, T& field) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  field = Value<T>(*found);
}

template <class T>
void Read(const nlohmann::json& object, const char* key, std::optional<T>& field) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  field = Value<T>(*found);
}

template <class T>
void Read(const nlohmann::json& object, const char* key, std::map<std::string, T>& field) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  if (!found->is_object()) throw nlohmann::json::type_error::create(302, "type must be object", &*found);
  std::map<std::string, T> read;
  for (const auto& [name, value] : found->items()) read.emplace(name, Value<T>(value));
  field = std::move(read);
}

inline void ReadTime(const nlohmann::json& object, const char* key, std::optional<engine::DateTime>& field) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return;
  field = BackendTime::Parse(found->get<std::string>());
}

}  // namespace platform::recordjson
