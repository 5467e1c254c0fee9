#include "Vastion/Utils/TimeHelper.h"

#include <cmath>
#include <cstdio>
#include <cstdint>

#include "Engine/Time/Time.h"

namespace vastion {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

constexpr std::int64_t TicksPerMinute = 60 * DateTime::TicksPerSecond;
// 9999-12-31T23:59:59.9999999, the last value the platform's date-time can hold.
constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
// yyyy-MM-ddTHH:mm:ss.fffffff
constexpr std::size_t LocalPartLength = 27;

// Fills from the right over a row of zeros, so 7 at width 2 gives "07". Digits beyond the width
// are dropped from the left, and a value of zero or less leaves only zeros.
void AppendDigits(std::string& out, std::int64_t value, int width) {
  std::string digits(static_cast<std::size_t>(width), '0');
  for (int i = width - 1; i >= 0 && value > 0; --i, value /= 10) {
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  }
  out += digits;
}

std::string FormatOffset(TimeSpan offset) {
  const std::int64_t minutes = offset.ticks / TicksPerMinute;
  std::string out(1, minutes < 0 ? '-' : '+');
  // The sign is already written, so hours and minutes are taken from the magnitude: -210 minutes
  // gives "-03:30", with no second minus sign from the remainder.
  const std::int64_t magnitude = minutes < 0 ? -minutes : minutes;
  AppendDigits(out, magnitude / 60, 2);
  out += ':';
  AppendDigits(out, magnitude % 60, 2);
  return out;
}

std::string FormatRoundTrip(DateTime date) {
  std::string out;
  out.reserve(LocalPartLength + 6);
  AppendDigits(out, date.Year(), 4);
  out += '-';
  AppendDigits(out, date.Month(), 2);
  out += '-';
  AppendDigits(out, date.Day(), 2);
  out += 'T';
  AppendDigits(out, date.Hour(), 2);
  out += ':';
  AppendDigits(out, date.Minute(), 2);
  out += ':';
  AppendDigits(out, date.Second(), 2);
  out += '.';
  AppendDigits(out, date.SubSecondTicks(), 7);
  if (date.Kind() == DateTimeKind::Utc) out += 'Z';
  if (date.Kind() == DateTimeKind::Local) out += FormatOffset(date.LocalOffset());
  return out;
}

// The wall-clock part, as a value of unspecified kind.
std::optional<DateTime> ParseLocalPart(std::string_view text) {
  static constexpr std::string_view separators = "--T::.";
  static constexpr std::array<std::size_t, 6> separatorAt{4, 7, 10, 13, 16, 19};
  // Comes before the reads at fixed positions, which need all 27 characters. Longer text passes,
  // since what follows is the zone and the caller judges it.
  if (text.size() < LocalPartLength) return std::nullopt;
  for (std::size_t i = 0; i < separatorAt.size(); ++i) {
    if (text[separatorAt[i]] != separators[i]) return std::nullopt;
  }
  const auto year = engine::DateTime::ReadDigits(text, 0, 4), month = engine::DateTime::ReadDigits(text, 5, 2), day = engine::DateTime::ReadDigits(text, 8, 2);
  const auto hour = engine::DateTime::ReadDigits(text, 11, 2), minute = engine::DateTime::ReadDigits(text, 14, 2), second = engine::DateTime::ReadDigits(text, 17, 2);
  const auto fraction = engine::DateTime::ReadDigits(text, 20, 7);
  if (!year || !month || !day || !hour || !minute || !second || !fraction) return std::nullopt;
  // The order matters: the month is known to be 1 to 12 before DaysInMonth is asked about it.
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > engine::DateTime::DaysInMonth(*year, *month)) return std::nullopt;
  if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return DateTime::FromCivil(*year, *month, *day, *hour, *minute, *second, *fraction, DateTimeKind::Unspecified);
}

// "+hh:mm" or "-hh:mm", at most 14 hours either way.
std::optional<TimeSpan> ParseOffset(std::string_view text) {
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return std::nullopt;
  const auto hours = engine::DateTime::ReadDigits(text, 1, 2), minutes = engine::DateTime::ReadDigits(text, 4, 2);
  // The bound is on the total, so "+14:00" (840 minutes) passes and "+14:01" does not.
  if (!hours || !minutes || *minutes > 59 || *hours * 60 + *minutes > 14 * 60) return std::nullopt;
  const std::int64_t ticks = (*hours * 60 + *minutes) * TicksPerMinute;
  return TimeSpan{text[0] == '-' ? -ticks : ticks};
}

// The difference of two dates. Values of one kind subtract as they stand; a UTC value meets
// a local one on the UTC time line, so a date read from "Z" text still counts right against
// the local clock.
TimeSpan Difference(DateTime later, DateTime earlier) {
  const bool oneIsUtc = later.Kind() == DateTimeKind::Utc || earlier.Kind() == DateTimeKind::Utc;
  // A local and an unspecified value also subtract as they stand, so a date stored without a zone
  // is counted as local wall-clock time.
  if (later.Kind() == earlier.Kind() || !oneIsUtc) return later - earlier;
  return TimeSpan{later.UtcTicks() - earlier.UtcTicks()};
}

bool IsSpecifierLetter(char c) { return std::string_view("dfFghHKmMstyz").find(c) != std::string_view::npos; }

// One run of a specifier letter (`count` times `letter`), or nothing when not supported.
std::optional<std::string> FormatSpecifier(DateTime date, char letter, std::size_t count) {
  std::string out;
  if (letter == 'f' && count <= 7) {
    std::int64_t fraction = date.SubSecondTicks();
    // Drops the digits not asked for, cutting rather than rounding: 1234567 with a count of 3 is
    // divided four times and gives 123.
    for (std::size_t dropped = count; dropped < 7; ++dropped) fraction /= 10;
    AppendDigits(out, fraction, static_cast<int>(count));
    return out;
  }
  if (letter == 'y' && count == 4) {
    AppendDigits(out, date.Year(), 4);
    return out;
  }
  // Every specifier left is supported only as a pair, so a single "d" or a run such as "MMM" gives
  // no text.
  if (count != 2) return std::nullopt;
  switch (letter) {
    case 'M':
      AppendDigits(out, date.Month(), 2);
      return out;
    case 'd':
      AppendDigits(out, date.Day(), 2);
      return out;
    case 'H':
      AppendDigits(out, date.Hour(), 2);
      return out;
    case 'm':
      AppendDigits(out, date.Minute(), 2);
      return out;
    case 's':
      AppendDigits(out, date.Second(), 2);
      return out;
    default:
      return std::nullopt;
  }
}

}  // namespace

int TimeHelper::TimeConvertToInt(float timeIn) {
  // The product is taken in single precision on purpose: 0.25 * 10 is exactly 2.5 there and
  // rounds to 2, which the master data relies on.
  const float scaled = timeIn * 10.0f;
  // Must come before the clamp: fmin and fmax pass over a NaN and would turn it into the limit.
  if (std::isnan(scaled)) return 0;
  // Ties go to the even neighbour under the default rounding mode.
  constexpr double limit = 214'748'364.0;  // keeps every result below inside an int
  // Clamped while still a double, because converting an out-of-range value to int is undefined.
  // The limit leaves room for the multiplication by 10 below.
  const auto b = static_cast<int>(std::fmax(-limit, std::fmin(limit, std::nearbyint(double{scaled}))));
  // The last digit counts tens of seconds and the rest minutes: 1.3 becomes 13, then 1 * 60 + 3 *
  // 10 = 90. Below 10 there are no whole minutes, so 0.5 becomes 5 and gives 50.
  if (b >= 10) return (b / 10) * 60 + (b % 10) * 10;
  return b * 10;
}

std::array<int, 2> TimeHelper::TimeConvertToMinSec(int timeIn) { return {timeIn / 60, timeIn - (timeIn / 60) * 60}; }

std::string TimeHelper::MinSecText(int seconds) {
  const auto [minutes, rest] = TimeConvertToMinSec(seconds);
  char text[24];
  // The seconds are padded to two digits, so 125 reads 2:05.
  std::snprintf(text, sizeof text, "%d:%02d", minutes, rest);
  return text;
}

std::optional<std::string> TimeHelper::CustomConvertDateToString(DateTime dateTime, std::string_view formatStr) {
  // Only a pattern that is this one letter means the round-trip form; inside a longer pattern the
  // letter is copied like other plain text.
  if (formatStr == "O" || formatStr == "o") return FormatRoundTrip(dateTime);
  std::string out;
  for (std::size_t i = 0; i < formatStr.size();) {
    const char c = formatStr[i];
    if (c == '\'' || c == '"') {
      // Only the same quote character closes the text, so the other kind may stand inside it. An
      // unclosed quote gives no text at all.
      const std::size_t close = formatStr.find(c, i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      out += formatStr.substr(i + 1, close - i - 1);
      i = close + 1;
    } else if (c == '\\') {
      if (i + 1 >= formatStr.size()) return std::nullopt;
      out += formatStr[i + 1];
      i += 2;
    } else if (c == '%') {
      return std::nullopt;
    } else if (IsSpecifierLetter(c)) {
      // The whole run is measured before it is judged, so "MMM" is refused as three letters and
      // not read as "MM" followed by "M".
      std::size_t count = 1;
      while (i + count < formatStr.size() && formatStr[i + count] == c) ++count;
      const auto field = FormatSpecifier(dateTime, c, count);
      if (!field) return std::nullopt;
      out += *field;
      i += count;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string TimeHelper::ConvertDateToString(DateTime dateTime) { return FormatRoundTrip(dateTime); }

std::optional<DateTime> TimeHelper::ConvertStringToDate(std::string_view date) {
  const auto wall = ParseLocalPart(date);
  if (!wall) return std::nullopt;
  const std::string_view zone = date.substr(LocalPartLength);
  if (zone.empty()) return wall;
  // The ticks are kept and only the kind changes; a "Z" value is not converted to local time.
  if (zone == "Z") return DateTime(wall->Ticks(), DateTimeKind::Utc);
  const auto offset = ParseOffset(zone);
  if (!offset) return std::nullopt;
  // The offset is how far the wall clock is ahead of UTC, so it is subtracted: 12:00 at "+02:00"
  // is 10:00 UTC.
  const std::int64_t utcTicks = wall->Ticks() - offset->ticks;
  // The offset can push a valid wall-clock date off either end: the first midnight of year 1 at
  // "+01:00" falls below zero.
  if (utcTicks < 0 || utcTicks > MaxTicks) return std::nullopt;
  const DateTime local = DateTime(utcTicks, DateTimeKind::Utc).ToLocalTime();
  // Checked again because this machine's own offset can carry a UTC value near either end out of
  // range.
  if (local.Ticks() < 0 || local.Ticks() > MaxTicks) return std::nullopt;
  return local;
}

TimeSpan TimeHelper::GetRemainingTime(const engine::Clock& clock, DateTime dateTime) {
  return Difference(dateTime, clock.LocalNow());
}

TimeSpan TimeHelper::GetRemainingTimeCustom(DateTime dateTime, DateTime customCurrent) {
  return Difference(dateTime, customCurrent);
}

int TimeHelper::CompareDateTime(DateTime d1, DateTime d2) {
  const std::int64_t ticks = Difference(d1, d2).ticks;
  // Reduces the ticks to their sign; the 64-bit difference itself could not be returned as an int
  // without losing bits.
  return (ticks > 0) - (ticks < 0);
}

void TimeHelper::SleepTimeout(engine::Clock& clock, double milSec) {
  if (!(milSec > 0)) return;
  clock.Sleep(milSec / 1000.0);
}

}  // namespace vastion
