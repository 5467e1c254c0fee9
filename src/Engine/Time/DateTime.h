#pragma once
// The platform's date-time value: a count of 100-nanosecond ticks since 0001-01-01 00:00:00,
// with a kind telling whether it is a local (machine time zone) or a UTC reading.
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct TimeSpan {
  std::int64_t ticks = 0;

  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr TimeSpan FromSeconds(double seconds) {
    return TimeSpan{static_cast<std::int64_t>(seconds * TicksPerSecond)};
  }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / 10'000.0; }
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
 public:
  static constexpr std::int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
  // Ticks between 0001-01-01 and 1970-01-01.
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : m_ticks(ticks), m_kind(kind) {}

  // A UTC instant given as 100 ns units since the Unix epoch.
  static constexpr DateTime FromUnixTicks(std::int64_t unixTicks) {
    return DateTime(unixTicks + UnixEpochTicks, DateTimeKind::Utc);
  }
  static DateTime FromCivil(int year, int month, int day, int hour, int minute, int second,
                            std::int64_t subSecondTicks, DateTimeKind kind);

  // Calendar rules and a digit reader shared by every reader of date texts.
  static constexpr bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
  static constexpr int DaysInMonth(int year, int month) {
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
  }
  // Exactly `count` ASCII digits at `position` as a number, or none.
  static constexpr std::optional<int> ReadDigits(std::string_view text, std::size_t position, std::size_t count) {
    if (position + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  }

  constexpr std::int64_t Ticks() const { return m_ticks; }
  constexpr DateTimeKind Kind() const { return m_kind; }

  // The UTC offset of the machine's time zone at this instant (for a local or UTC value).
  TimeSpan LocalOffset() const;
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  // Ticks of the same instant on the UTC time line (a local value is shifted by its offset).
  std::int64_t UtcTicks() const { return ToUniversalTime().Ticks(); }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((m_ticks / (3600 * TicksPerSecond)) % 24); }
  int Minute() const { return static_cast<int>((m_ticks / (60 * TicksPerSecond)) % 60); }
  int Second() const { return static_cast<int>((m_ticks / TicksPerSecond) % 60); }
  std::int64_t SubSecondTicks() const { return m_ticks % TicksPerSecond; }

  DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
  DateTime AddDays(int days) const { return *this + TimeSpan{days * 86400 * TicksPerSecond}; }

  friend constexpr DateTime operator+(DateTime date, TimeSpan span) {
    return DateTime(date.m_ticks + span.ticks, date.m_kind);
  }
  friend constexpr DateTime operator-(DateTime date, TimeSpan span) {
    return DateTime(date.m_ticks - span.ticks, date.m_kind);
  }
  // Plain tick difference, as the platform does (kinds are not reconciled).
  friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan{a.m_ticks - b.m_ticks}; }
  // Dates compare by ticks only, whatever their kind, as the platform does.
  friend constexpr bool operator==(DateTime a, DateTime b) { return a.m_ticks == b.m_ticks; }
  friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.m_ticks <=> b.m_ticks; }

 private:
  std::int64_t m_ticks = 0;
  DateTimeKind m_kind = DateTimeKind::Unspecified;
};

}  // namespace engine
