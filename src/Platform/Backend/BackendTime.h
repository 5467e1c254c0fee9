#pragma once
// Date-times as the service writes them: UTC, "2024-03-12T10:00:00.000Z" (any number of
// fraction digits, or none).
#include <optional>
#include <string_view>

#include "Engine/Time/DateTime.h"

namespace platform {

class BackendTime {
 public:
  // A UTC value; none for any other text.
  static std::optional<engine::DateTime> Parse(std::string_view text);
};

}  // namespace platform
