#pragma once
// Dates on the wire: ISO 8601 in UTC with milliseconds, "2024-05-01T12:34:56.789Z".
#include <cstdint>
#include <optional>
#include <string>

namespace server {

class TimeText {
 public:
  static std::string Format(std::int64_t ms);
  static std::optional<std::int64_t> Parse(const std::string& text);
};

}  // namespace server
