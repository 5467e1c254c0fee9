#pragma once
// One configured event of the events title data, as the game's makers write it: keys are the
// field names, the event kind an integer.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Vastion/Enums.h"

namespace vastion {

class EventObject {
 public:
  Enums::EventsType eventType = Enums::EventsType::NONE;
  std::int32_t rewardTLE = 0;
  std::int32_t pairTLE = 0;
  std::int32_t missionCapsSeasonal = 0;
  // "10" (a day of every month) or "20,12" (day and month of every year); after processing,
  // date-time texts of the current month or year.
  std::string eventStart;
  std::string eventEnd;
  std::string title;
  std::string description;

  // A key that is missing, or holds a value of another type, keeps the field's default; keys
  // not listed above are ignored.
  static EventObject FromJson(const nlohmann::json& json);
  nlohmann::ordered_json ToJson() const;

  friend bool operator==(const EventObject&, const EventObject&) = default;
};

}  // namespace vastion
