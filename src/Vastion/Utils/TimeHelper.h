#pragma once
// Dates as the game stores them in text (one round-trip form), remaining times, mission time
// limits from their master-data notation, and the blocking wait the server-script calls use.
//
// The round-trip form is yyyy-MM-ddTHH:mm:ss.fffffff followed by the value's zone: the
// machine's UTC offset as +hh:mm / -hh:mm for a local value, "Z" for a UTC value, nothing for
// a value of unspecified kind.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Time/Clock.h"
#include "Engine/Time/DateTime.h"

namespace vastion {

class TimeHelper {
 public:
  // The platform's round-trip date-time pattern.
  static constexpr std::string_view formatStringDate = "O";

  // A mission time limit written as minutes with one decimal digit of tens of seconds
  // (1.3 is 90 seconds), in seconds. Not a number gives 0; far out-of-range values saturate.
  static int TimeConvertToInt(float timeIn);
  // Whole minutes and remaining seconds, both truncated toward zero.
  static std::array<int, 2> TimeConvertToMinSec(int timeIn);
  // A count of seconds as a short clock, m:ss (minutes unpadded), from TimeConvertToMinSec.
  static std::string MinSecText(int seconds);

  // The date written with a custom date pattern, with invariant digits and separators:
  // yyyy, MM, dd, HH, mm, ss, f to fffffff (fraction digits), and "O"/"o" alone for the
  // round-trip form. Text in '…' or "…" and a character after \ are copied as they stand, as
  // is every character that is not a specifier letter. Any other specifier (M, yy, hh, tt,
  // zzz, K, …) is not supported and gives no text.
  static std::optional<std::string> CustomConvertDateToString(engine::DateTime dateTime, std::string_view formatStr);
  // The date in the round-trip form.
  static std::string ConvertDateToString(engine::DateTime dateTime);
  // Exact reading of the round-trip form: an offset gives a local value (converted to this
  // machine's zone), "Z" a UTC value, no zone a value of unspecified kind. Any other text, an
  // impossible date or a date outside years 1 to 9999 gives no value.
  [[nodiscard]] static std::optional<engine::DateTime> ConvertStringToDate(std::string_view date);

  // `dateTime` minus the current local time (negative once the date has passed).
  static engine::TimeSpan GetRemainingTime(const engine::Clock& clock, engine::DateTime dateTime);
  // `dateTime` minus `customCurrent`.
  static engine::TimeSpan GetRemainingTimeCustom(engine::DateTime dateTime, engine::DateTime customCurrent);
  // -1, 0 or 1 as `d1` is earlier than, equal to or later than `d2`.
  static int CompareDateTime(engine::DateTime d1, engine::DateTime d2);

  // Blocks the caller for at least `milSec` milliseconds of the engine's clock (on virtual
  // time the clock is moved on instead of sleeping).
  static void SleepTimeout(engine::Clock& clock, double milSec);
};

}  // namespace vastion
