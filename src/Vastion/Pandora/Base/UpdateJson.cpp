/*
 * Reads the update settings over their defaults, taking a key when its value has the expected
 * type.
 */
#include "Vastion/Pandora/Base/UpdateJson.h"

#include <nlohmann/json.hpp>

namespace vastion {

std::optional<UpdateJson> UpdateJson::FromJson(std::string_view text) {
  // Malformed text gives a discarded value instead of an exception, and the next line rejects it.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  UpdateJson config;
  if (const auto type = json.find("updateType"); type != json.end() && type->is_number_integer()) {
    // Numbers outside the enumerators pass through unchecked.
    config.updateType = static_cast<Enums::UpdateType>(type->get<std::int32_t>());
  }
  if (const auto version = json.find("latestVersion"); version != json.end() && version->is_string()) {
    config.latestVersion = version->get<std::string>();
  }
  return config;
}

}  // namespace vastion
