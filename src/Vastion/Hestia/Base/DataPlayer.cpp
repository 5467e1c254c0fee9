/*
 * Converts the player record to JSON text and back. ToJson uses ordered_json because the plain
 * json type sorts its keys; FromJson fills a fresh record, so a rejected text yields no half-read
 * one.
 */
#include "Vastion/Hestia/Base/DataPlayer.h"

#include <nlohmann/json.hpp>

#include "Vastion/Utils/TimeHelper.h"

namespace vastion {

std::string DataPlayer::ToJson() const {
  nlohmann::ordered_json json;
  json["TutorialComplete"] = tuto;
  json["TimeStamp"] = TimeHelper::ConvertDateToString(time);
  json["JsonData"] = dataJson ? nlohmann::ordered_json(*dataJson) : nlohmann::ordered_json(nullptr);
  // Progress text that is not valid UTF-8 is written with replacement characters rather than
  // failing the whole record.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<DataPlayer> DataPlayer::FromJson(std::string_view text) {
  // With exceptions turned off, malformed text comes back as a discarded value instead of
  // throwing.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  DataPlayer record;
  if (const auto found = json.find("TutorialComplete"); found != json.end()) {
    if (!found->is_boolean()) return std::nullopt;
    record.tuto = found->get<bool>();
  }
  if (const auto found = json.find("TimeStamp"); found != json.end()) {
    if (!found->is_string()) return std::nullopt;
    const auto date = TimeHelper::ConvertStringToDate(found->get_ref<const std::string&>());
    if (!date) return std::nullopt;
    record.time = *date;
  }
  if (const auto found = json.find("JsonData"); found != json.end()) {
    // Null is accepted because ToJson writes it when there is no progress; dataJson then stays
    // empty.
    if (!found->is_string() && !found->is_null()) return std::nullopt;
    if (found->is_string()) record.dataJson = found->get<std::string>();
  }
  return record;
}

}  // namespace vastion
