/*
 * Converts between milliseconds since 1970 and UTC text. Both directions split the value into
 * whole days, which the chrono calendar maps to or from a date, and a time within the day. No
 * state is shared.
 */
#include "Server/TimeText.h"

#include <chrono>
#include <cstdio>

namespace server {

namespace {
// Rounds down where / rounds towards zero, so times before 1970 keep a non-negative time of day:
// -1 ms gives day -1 with 86,399,999 ms in it, 23:59:59.999.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

std::string TimeText::Format(std::int64_t ms) {
  using namespace std::chrono;
  const std::int64_t days = FloorDiv(ms, 86'400'000);
  const std::int64_t inDay = ms - days * 86'400'000;
  const year_month_day date{sys_days{std::chrono::days{days}}};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(inDay / 3'600'000), static_cast<int>(inDay / 60'000 % 60),
                static_cast<int>(inDay / 1000 % 60), static_cast<int>(inDay % 1000));
  return text;
}

std::optional<std::int64_t> TimeText::Parse(const std::string& text) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, frac = 0;
  char tail = 0;
  const int read = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &frac, &tail);
  // Text that stops after the milliseconds yields seven conversions and is refused.
  if (read != 8 || tail != 'Z') return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() refuses dates such as 2023-02-29 before sys_days has to convert them.
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const std::int64_t days = sys_days{date}.time_since_epoch().count();
  return days * 86'400'000 + h * 3'600'000LL + mi * 60'000LL + s * 1000LL + frac;
}

}  // namespace server
