/*
 * Converts the events text to a list and back, leaving the fields of each entry to EventObject.
 */
#include "Vastion/Pandora/Base/EventJson.h"

#include <nlohmann/json.hpp>

namespace vastion {

std::optional<EventJson> EventJson::FromJson(std::string_view text) {
  // The `false` turns parse exceptions off: malformed text gives a discarded value, which the
  // object check below rejects as well.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  EventJson events;
  const auto list = json.find("listEvents");
  if (list == json.end() || !list->is_array()) return events;
  for (const auto& entry : *list) {
    if (entry.is_object()) events.listEvents.push_back(EventObject::FromJson(entry));
  }
  return events;
}

std::string EventJson::ToJson() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const EventObject& event : listEvents) list.push_back(event.ToJson());
  nlohmann::ordered_json root;
  root["listEvents"] = std::move(list);
  return root.dump();
}

}  // namespace vastion
