/*
 * Maps one event to and from a JSON object. Reading starts from a default event and overwrites a
 * field when its key holds a usable value, so one bad key does not spoil the others.
 */
#include "Vastion/Pandora/Base/EventObject.h"

#include <nlohmann/json.hpp>

namespace vastion {
namespace {

// Text such as "2" and a fraction such as 2.0 are not integers here and leave the field alone.
void ReadInt(const nlohmann::json& json, const char* key, std::int32_t& field) {
  const auto found = json.find(key);
  if (found != json.end() && found->is_number_integer()) field = found->get<std::int32_t>();
}

// The day texts are sometimes written as plain numbers ("eventStart": 10); they mean the same.
void ReadText(const nlohmann::json& json, const char* key, std::string& field) {
  const auto found = json.find(key);
  if (found == json.end()) return;
  if (found->is_string()) field = found->get<std::string>();
  // The number 10 becomes "10"; 10.5 matches neither test and leaves the field alone.
  if (found->is_number_integer()) field = std::to_string(found->get<std::int64_t>());
}

}  // namespace

EventObject EventObject::FromJson(const nlohmann::json& json) {
  EventObject event;
  if (!json.is_object()) return event;
  std::int32_t type = 0;
  ReadInt(json, "eventType", type);
  // The cast checks no range, so an unknown kind keeps its number and ToJson writes it back. A
  // missing key gives 0.
  event.eventType = static_cast<Enums::EventsType>(type);
  ReadInt(json, "rewardTLE", event.rewardTLE);
  ReadInt(json, "pairTLE", event.pairTLE);
  ReadInt(json, "missionCapsSeasonal", event.missionCapsSeasonal);
  ReadText(json, "eventStart", event.eventStart);
  ReadText(json, "eventEnd", event.eventEnd);
  ReadText(json, "title", event.title);
  ReadText(json, "description", event.description);
  return event;
}

// The ordered type writes keys in the order they are assigned here.
nlohmann::ordered_json EventObject::ToJson() const {
  nlohmann::ordered_json json;
  json["eventType"] = static_cast<std::int32_t>(eventType);
  json["rewardTLE"] = rewardTLE;
  json["pairTLE"] = pairTLE;
  json["missionCapsSeasonal"] = missionCapsSeasonal;
  json["eventStart"] = eventStart;
  json["eventEnd"] = eventEnd;
  json["title"] = title;
  json["description"] = description;
  return json;
}

}  // namespace vastion
