/*
 * Converts ticks to and from calendar dates, and readings between UTC and local time. Calendar
 * work goes through a day number that is 0 on 1970-01-01, while zone offsets come from the C
 * library for a given second. A local reading must first find its own offset, since the library is
 * asked by UTC.
 */
#include "Engine/Time/DateTime.h"

#include <ctime>

namespace engine {
namespace {

constexpr std::int64_t TicksPerDay = 86400 * DateTime::TicksPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian civil date (Howard Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years run from March here, which puts the leap day last; January and February count to the
  // year before.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives era -1 and year 399 within it.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing: day 1460, a 29 February, gives 1459 / 365 = 3, not 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

Civil CivilOf(std::int64_t ticks) {
  const std::int64_t days = (ticks - DateTime::UnixEpochTicks) / TicksPerDay;
  // Division truncates towards zero, so a tick just before 1970 would land on day 0; the negative
  // remainder moves it to 1969-12-31.
  return CivilFromDays(days - ((ticks - DateTime::UnixEpochTicks) % TicksPerDay < 0 ? 1 : 0));
}

// The machine's UTC offset at a given UTC second.
std::int64_t OffsetSecondsAtUtc(std::time_t utcSeconds) {
  std::tm local{};
  localtime_r(&utcSeconds, &local);
  return local.tm_gmtoff;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             std::int64_t subSecondTicks, DateTimeKind kind) {
  // Nothing is range-checked: hour 24 carries into the next day, but the month must be 1 to 12.
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
  return DateTime(UnixEpochTicks + seconds * TicksPerSecond + subSecondTicks, kind);
}

TimeSpan DateTime::LocalOffset() const {
  if (m_kind == DateTimeKind::Local) {
    // The offset that maps this wall-clock reading back to itself; a first guess from the
    // reading taken as UTC, refined once (enough away from the hour of a DST change).
    const std::time_t asUtc = (m_ticks - UnixEpochTicks) / TicksPerSecond;
    const std::int64_t guess = OffsetSecondsAtUtc(asUtc);
    // At UTC+2, a local 12:00 first guesses 2 h from 12:00 UTC, then asks again for 10:00 UTC.
    return TimeSpan{OffsetSecondsAtUtc(asUtc - guess) * TicksPerSecond};
  }
  const std::time_t utc = (m_ticks - UnixEpochTicks) / TicksPerSecond;
  return TimeSpan{OffsetSecondsAtUtc(utc) * TicksPerSecond};
}

DateTime DateTime::ToUniversalTime() const {
  if (m_kind == DateTimeKind::Utc) return *this;
  // An Unspecified reading counts as local here, but as UTC in ToLocalTime.
  return DateTime(m_ticks - LocalOffset().ticks, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (m_kind == DateTimeKind::Local) return *this;
  return DateTime(m_ticks + LocalOffset().ticks, DateTimeKind::Local);
}

int DateTime::Year() const { return static_cast<int>(CivilOf(m_ticks).year); }
int DateTime::Month() const { return static_cast<int>(CivilOf(m_ticks).month); }
int DateTime::Day() const { return static_cast<int>(CivilOf(m_ticks).day); }

}  // namespace engine
