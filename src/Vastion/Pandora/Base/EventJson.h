#pragma once
// The events title data ("EventsGame"): every configured event, running or not.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Vastion/Pandora/Base/EventObject.h"

namespace vastion {

class EventJson {
 public:
  std::vector<EventObject> listEvents;

  // None when the text is not a JSON object; a missing or non-array `listEvents` reads as no
  // event, and entries that are not objects are skipped.
  static std::optional<EventJson> FromJson(std::string_view text);
  std::string ToJson() const;
};

}  // namespace vastion
