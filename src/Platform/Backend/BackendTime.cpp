/*
 * Reads the service's UTC date-time text in one strict pass: the fixed-width part is checked for
 * separators, digits and ranges, then the optional fraction is turned into ticks. Any mismatch
 * gives no value instead of a guess.
 */
#include "Platform/Backend/BackendTime.h"

namespace platform {

std::optional<engine::DateTime> BackendTime::Parse(std::string_view text) {
  // yyyy-MM-ddTHH:mm:ss
  constexpr std::string_view separators = "--T::";
  constexpr std::size_t positions[] = {4, 7, 10, 13, 16};
  // The shortest form, "2024-03-12T10:00:00Z", has 20 characters, so the fixed positions read
  // below are within the text.
  if (text.size() < 20 || text.back() != 'Z') return std::nullopt;
  for (std::size_t i = 0; i < separators.size(); ++i) {
    if (text[positions[i]] != separators[i]) return std::nullopt;
  }
  const auto year = engine::DateTime::ReadDigits(text, 0, 4), month = engine::DateTime::ReadDigits(text, 5, 2), day = engine::DateTime::ReadDigits(text, 8, 2);
  const auto hour = engine::DateTime::ReadDigits(text, 11, 2), minute = engine::DateTime::ReadDigits(text, 14, 2), second = engine::DateTime::ReadDigits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // The month is checked before DaysInMonth is called with it. A leap second written as 60 is
  // refused.
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > engine::DateTime::DaysInMonth(*year, *month) || *hour > 23 ||
      *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  std::int64_t fraction = 0;
  // What lies between the seconds and the closing Z: ".123" for "10:00:00.123Z", empty when there
  // is no fraction. A lone "." is refused.
  const std::string_view rest = text.substr(19, text.size() - 20);
  if (!rest.empty()) {
    if (rest.front() != '.' || rest.size() < 2) return std::nullopt;
    std::int64_t scale = engine::DateTime::TicksPerSecond;
    for (const char c : rest.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      // With 100 ns ticks, ".123" adds 1,000,000 + 200,000 + 30,000 = 1,230,000 ticks. From the
      // eighth digit on the scale is 0, so longer fractions are truncated, not rounded.
      scale /= 10;
      fraction += (c - '0') * scale;  // digits past the 100 ns tick add nothing
    }
  }
  return engine::DateTime::FromCivil(*year, *month, *day, *hour, *minute, *second, fraction, engine::DateTimeKind::Utc);
}

}  // namespace platform
