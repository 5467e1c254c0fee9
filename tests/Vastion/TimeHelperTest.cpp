// The round-trip date form is what every stored date goes through (the timestamp mark, event
// times, the player record online), so a wrong offset, a lost tick or a lenient reading here
// corrupts dates everywhere. Mission time limits come from master data in their own notation.

#include "Vastion/Utils/TimeHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "Engine/Time/Time.h"
#include "Support/EngineFixture.h"

namespace vastion {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// One tick is the seventh decimal of a second, the last digit the round-trip form writes, so no
// stored date can be finer than that.
constexpr std::int64_t Second = DateTime::TicksPerSecond;

// Puts the process in a POSIX time zone for one test and restores the previous one after.
class TimeZoneScope {
 public:
  explicit TimeZoneScope(const char* zone) {
    // The text is copied before setenv runs, because the pointer getenv returns may no longer be
    // valid once the variable is changed.
    if (const char* previous = std::getenv("TZ")) m_previous = previous;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // A copy would put the old zone back a second time, possibly while another scope is in force.
  TimeZoneScope(const TimeZoneScope&) = delete;
  TimeZoneScope& operator=(const TimeZoneScope&) = delete;
  // tzset has to follow the change here as in the constructor, since the C library may otherwise
  // go on using the zone it read earlier. Scopes that nest unwind correctly because each one
  // restores what it found.
  ~TimeZoneScope() {
    if (m_previous) {
      ::setenv("TZ", m_previous->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  // Empty when TZ was not set at all. That differs from TZ set to an empty text, so the destructor
  // removes the variable in the one case and writes it back in the other.
  std::optional<std::string> m_previous;
};

// POSIX zones need no zone database: "IST-05:30" is five and a half hours east of UTC.
constexpr const char* EastHalfHour = "IST-05:30";
// POSIX counts hours west of UTC as positive, the reverse of the written form: 3:30 here comes out
// as -03:30.
constexpr const char* WestHalfHour = "NST3:30";
// Summer time runs from the second Sunday of March to the first Sunday of November, so a January
// date is written with -05:00 and a July date with -04:00.
constexpr const char* EasternWithSummerTime = "EST5EDT,M3.2.0,M11.1.0";

// The fraction is in ticks, from 0 to 9999999: 7 means .0000007 of a second, not .7.
DateTime Civil(int year, int month, int day, int hour, int minute, int second, std::int64_t fraction,
               DateTimeKind kind) {
  return DateTime::FromCivil(year, month, day, hour, minute, second, fraction, kind);
}

// From 1 up, the whole part is minutes and the first decimal is tens of seconds: 1.3 gives 60 + 3
// * 10 = 90. Below 1 the value times ten is rounded and each unit counts ten seconds, so 0.9 gives
// 90 as well.
TEST(TimeHelperTimeConvertToInt, MinutesAndTensOfSeconds) {
  struct Case {
    float timeIn;
    int seconds;
  };
  const Case cases[] = {
      {0.5f, 50},
      {1.0f, 60},
      {1.3f, 90},
      {0.9f, 90},
      {0.0f, 0},
      {10.0f, 600},
      // 2.5 is two minutes and five tens of seconds.
      {2.5f, 170},
      // 0.25 * 10 is exactly 2.5, which goes to the even neighbour 2; -2.5 goes to -2.
      {0.25f, 20},
      {-0.25f, -20},
      // In single precision 0.35 * 10 is exactly 3.5 (rounds to 4); in double it is just
      // below 3.5 and would give 30.
      {0.35f, 40},
      // Below ten tenths both forms agree; negative values take the second form.
      {-1.3f, -130},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeHelper::TimeConvertToInt(c.timeIn), c.seconds) << "timeIn " << c.timeIn;
  }
}

TEST(TimeHelperTimeConvertToInt, NonsenseFromMasterDataDoesNotOverflow) {
  EXPECT_EQ(TimeHelper::TimeConvertToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  // Converting a float outside the range of int is undefined in C++, so the value has to be
  // limited first. Only the sign is checked here, which leaves the exact limit open.
  EXPECT_GT(TimeHelper::TimeConvertToInt(1e30f), 0);
  EXPECT_LT(TimeHelper::TimeConvertToInt(-std::numeric_limits<float>::infinity()), 0);
}

TEST(TimeHelperTimeConvertToMinSec, WholeMinutesAndRemainingSeconds) {
  struct Case {
    int timeIn;
    int minutes;
    int seconds;
  };
  // Both parts are cut toward zero and carry the sign of the input: -61 is -1 minute and -1
  // second, not -2 minutes and 59 seconds.
  const Case cases[] = {{125, 2, 5}, {59, 0, 59}, {60, 1, 0}, {0, 0, 0}, {-61, -1, -1}};
  for (const auto& c : cases) {
    const auto result = TimeHelper::TimeConvertToMinSec(c.timeIn);
    EXPECT_EQ(result[0], c.minutes) << c.timeIn;
    EXPECT_EQ(result[1], c.seconds) << c.timeIn;
  }
}

TEST(TimeHelperMinSecText, UnpaddedMinutesAndTwoDigitSeconds) {
  // Minutes never roll over into hours, so 6000 seconds read as 100:00.
  const std::pair<int, const char*> cases[] = {
      {0, "0:00"}, {5, "0:05"}, {60, "1:00"}, {754, "12:34"}, {6000, "100:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeHelper::MinSecText(seconds), text) << seconds;
}

TEST(TimeHelperRoundTripForm, WritesTheZoneOfEachKind) {
  struct Case {
    const char* zone;
    DateTime date;
    const char* text;
  };
  const Case cases[] = {
      {EastHalfHour, Civil(2024, 3, 9, 7, 5, 3, 1234567, DateTimeKind::Utc), "2024-03-09T07:05:03.1234567Z"},
      {EastHalfHour, Civil(2024, 3, 9, 7, 5, 3, 1234567, DateTimeKind::Unspecified), "2024-03-09T07:05:03.1234567"},
      {EastHalfHour, Civil(2024, 3, 9, 7, 5, 3, 1234567, DateTimeKind::Local), "2024-03-09T07:05:03.1234567+05:30"},
      {WestHalfHour, Civil(1999, 12, 31, 23, 59, 59, 9999999, DateTimeKind::Local),
       "1999-12-31T23:59:59.9999999-03:30"},
      {"UTC0", Civil(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Local), "2024-01-01T00:00:00.0000000+00:00"},
      {EasternWithSummerTime, Civil(2024, 1, 15, 12, 0, 0, 7, DateTimeKind::Local),
       "2024-01-15T12:00:00.0000007-05:00"},
      {EasternWithSummerTime, Civil(2024, 7, 15, 12, 0, 0, 0, DateTimeKind::Local),
       "2024-07-15T12:00:00.0000000-04:00"},
      {EastHalfHour, DateTime(), "0001-01-01T00:00:00.0000000"},
  };
  for (const auto& c : cases) {
    // The dates in the table were built before this zone was set. The expected texts keep their
    // clock reading, so the zone in force at the time of writing may supply the offset but must
    // not shift the hour.
    const TimeZoneScope zone(c.zone);
    EXPECT_EQ(TimeHelper::ConvertDateToString(c.date), c.text) << c.zone;
  }
}

TEST(TimeHelperRoundTripForm, ReadsAnOffsetAsLocalTimeOfThisMachine) {
  const TimeZoneScope zone(EastHalfHour);
  // 07:05 at +07:00 is 00:05 UTC, which is 05:35 here.
  const auto read = TimeHelper::ConvertStringToDate("2024-03-09T07:05:03.1234567+07:00");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Kind(), DateTimeKind::Local);
  EXPECT_EQ(read->Ticks(), Civil(2024, 3, 9, 5, 35, 3, 1234567, DateTimeKind::Local).Ticks());

  // 23:00 at -02:00 is 01:00 UTC on the next day, which is 06:30 here, so the date has to move
  // along with the hour.
  const auto west = TimeHelper::ConvertStringToDate("2024-03-08T23:00:00.0000000-02:00");
  ASSERT_TRUE(west);
  EXPECT_EQ(west->Ticks(), Civil(2024, 3, 9, 6, 30, 0, 0, DateTimeKind::Local).Ticks());
}

TEST(TimeHelperRoundTripForm, ReadsZAsUtcAndNoZoneAsUnspecified) {
  const TimeZoneScope zone(EastHalfHour);
  const auto utc = TimeHelper::ConvertStringToDate("2024-02-29T07:05:03.0000001Z");
  ASSERT_TRUE(utc);
  EXPECT_EQ(utc->Kind(), DateTimeKind::Utc);
  EXPECT_EQ(utc->Ticks(), Civil(2024, 2, 29, 7, 5, 3, 1, DateTimeKind::Utc).Ticks());

  const auto plain = TimeHelper::ConvertStringToDate("2024-02-29T07:05:03.0000001");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->Kind(), DateTimeKind::Unspecified);
  // Neither reading is shifted by the zone of the machine; treating the text without a zone as
  // local time would put the two five and a half hours apart.
  EXPECT_EQ(plain->Ticks(), utc->Ticks());
}

TEST(TimeHelperRoundTripForm, WrittenDateReadsBackToTheSameTickAndKind) {
  const DateTimeKind kinds[] = {DateTimeKind::Local, DateTimeKind::Utc, DateTimeKind::Unspecified};
  const char* zones[] = {EastHalfHour, WestHalfHour, EasternWithSummerTime};
  for (const char* zoneName : zones) {
    const TimeZoneScope zone(zoneName);
    for (const auto kind : kinds) {
      // The first date falls in summer time in the eastern zone. The second has a fraction of a
      // single tick, which is lost if the value passes through a coarser unit on the way.
      for (const auto ticks :
           {Civil(2024, 7, 1, 13, 14, 15, 9876543, kind).Ticks(), Civil(2031, 12, 31, 0, 0, 0, 1, kind).Ticks()}) {
        const DateTime date(ticks, kind);
        const auto read = TimeHelper::ConvertStringToDate(TimeHelper::ConvertDateToString(date));
        ASSERT_TRUE(read) << TimeHelper::ConvertDateToString(date);
        EXPECT_EQ(read->Ticks(), date.Ticks()) << zoneName << " " << TimeHelper::ConvertDateToString(date);
        EXPECT_EQ(read->Kind(), kind) << zoneName;
      }
    }
  }
}

TEST(TimeHelperRoundTripForm, RefusesEveryOtherText) {
  // Most entries spoil a valid text in one place. Those with a sign among the digits, "12345-7"
  // and "+024", have the right length and would pass a number parser that accepts signs. The two
  // at the end are well formed and fail only when the offset is applied: 00:00 at +01:00 is 23:00
  // UTC on the day before year 1 begins.
  const char* texts[] = {
      "",
      "2024-03-09",
      "2024-03-09T07:05:03Z",                // no fraction
      "2024-03-09T07:05:03.123456Z",         // six digits
      "2024-03-09T07:05:03.12345678Z",       // eight digits
      "2024-03-09 07:05:03.1234567Z",        // no T
      " 2024-03-09T07:05:03.1234567Z",       // leading space
      "2024-03-09T07:05:03.1234567Z ",       // trailing space
      "2024-03-09T07:05:03.1234567z",        // lower-case zone
      "2024-03-09T07:05:03.1234567+0700",    // offset without colon
      "2024-03-09T07:05:03.1234567+07",      // offset without minutes
      "2024-03-09T07:05:03.1234567+15:00",   // beyond 14 hours
      "2024-03-09T07:05:03.1234567+07:60",   // bad offset minutes
      "2024-03-09T07:05:03.1234567+07:00Z",  // two zones
      "2024-02-30T00:00:00.0000000Z",        // no such day
      "2023-02-29T00:00:00.0000000Z",        // not a leap year
      "2024-13-01T00:00:00.0000000Z",
      "2024-00-01T00:00:00.0000000Z",
      "0000-01-01T00:00:00.0000000Z",
      "2024-03-09T24:00:00.0000000Z",
      "2024-03-09T07:60:00.0000000Z",
      "2024-03-09T07:05:60.0000000Z",
      "2024-03-09T07:05:03.12345-7Z",
      "+024-03-09T07:05:03.1234567Z",
      "0001-01-01T00:00:00.0000000+01:00",  // before the first instant there is
      "9999-12-31T23:59:59.9999999-01:00",  // after the last
  };
  // With local time equal to UTC, the conversion to local adds nothing, so the range failures come
  // from the written offset alone.
  const TimeZoneScope zone("UTC0");
  for (const char* text : texts) {
    EXPECT_FALSE(TimeHelper::ConvertStringToDate(text)) << '"' << text << '"';
  }
}

TEST(TimeHelperCustomConvertDateToString, SupportedPatterns) {
  const DateTime date = Civil(2024, 3, 9, 7, 5, 3, 1234567, DateTimeKind::Utc);
  struct Case {
    const char* pattern;
    const char* text;
  };
  // Quoted text and a character after a backslash are copied as they are, and so is the bare T. A
  // lone "O" or "o" stands for the whole round-trip form, including the zone mark of the date's
  // kind.
  const Case cases[] = {
      {"yyyy-MM-dd", "2024-03-09"},
      {"HH:mm:ss", "07:05:03"},
      {"dd/MM/yyyy HH:mm", "09/03/2024 07:05"},
      {"yyyy-MM-ddTHH", "2024-03-09T07"},
      {"yyyyMMdd'T'HHmmss\"Z\"", "20240309T070503Z"},
      {"f", "1"},
      {"fff", "123"},
      {"fffffff", "1234567"},
      {"\\y yyyy", "y 2024"},
      {"O", "2024-03-09T07:05:03.1234567Z"},
      {"o", "2024-03-09T07:05:03.1234567Z"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Comparing with an optional keeps an empty text apart from no text: the empty pattern is
    // supported and gives "".
    EXPECT_EQ(TimeHelper::CustomConvertDateToString(date, c.pattern), std::optional<std::string>(c.text)) << c.pattern;
  }
}

TEST(TimeHelperCustomConvertDateToString, UnsupportedPatternsGiveNoText) {
  const DateTime date = Civil(2024, 3, 9, 7, 5, 3, 0, DateTimeKind::Utc);
  // An unknown letter or run length, an open quote or a trailing backslash refuses the whole
  // pattern, even where other parts such as "mm" could be written. Eight f's ask for more digits
  // than a tick has.
  for (const char* pattern : {"M", "yy", "yyy", "hh:mm tt", "zzz", "K", "ffffffff", "FFF", "%d", "'open", "yyyy\\"}) {
    EXPECT_FALSE(TimeHelper::CustomConvertDateToString(date, pattern)) << pattern;
  }
}

TEST(TimeHelperCompareDateTime, OrdersByInstant) {
  const DateTime noon = Civil(2024, 5, 1, 12, 0, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(TimeHelper::CompareDateTime(noon, noon), 0);
  // A single tick must be enough to decide the order. Callers may rely on the sign of the result,
  // not on its size.
  EXPECT_LT(TimeHelper::CompareDateTime(noon, noon + engine::TimeSpan{1}), 0);
  EXPECT_GT(TimeHelper::CompareDateTime(noon + engine::TimeSpan{1}, noon), 0);
}

TEST(TimeHelperCompareDateTime, UtcAndLocalReadingsOfOneInstantAreEqual) {
  const TimeZoneScope zone(EastHalfHour);
  const DateTime local = Civil(2024, 5, 1, 12, 0, 0, 0, DateTimeKind::Local);
  // Noon at +05:30 is 06:30 UTC, so the raw ticks of the two dates differ by five and a half
  // hours. They compare equal only if both are brought to the same zone first.
  const DateTime utc = local.ToUniversalTime();
  EXPECT_EQ(TimeHelper::CompareDateTime(local, utc), 0);
  EXPECT_EQ(TimeHelper::GetRemainingTimeCustom(local, utc).ticks, 0);
  EXPECT_EQ(TimeHelper::GetRemainingTimeCustom(utc + engine::TimeSpan{Second}, local).ticks, Second);
}

// The remaining-time and waiting operations read the running engine's clock.
using TimeHelperOnVirtualTime = testsupport::EngineFixture;

TEST_F(TimeHelperOnVirtualTime, RemainingTimeIsNegativeOncePassed) {
  const DateTime now = engine::Time::LocalNow();
  EXPECT_LT(TimeHelper::GetRemainingTime(engine->clock(), now - engine::TimeSpan{Second}).ticks, 0);
  EXPECT_EQ(TimeHelper::GetRemainingTime(engine->clock(), now + engine::TimeSpan{90 * Second}).ticks, 90 * Second);
  EXPECT_EQ(TimeHelper::GetRemainingTimeCustom(now, now - engine::TimeSpan{5 * Second}).ticks, 5 * Second);
}

TEST_F(TimeHelperOnVirtualTime, SleepTimeoutMovesVirtualTimeOn) {
  const DateTime before = engine::Time::LocalNow();
  TimeHelper::SleepTimeout(engine->clock(), 2000);
  EXPECT_EQ((engine::Time::LocalNow() - before).ticks, 2 * Second);
  TimeHelper::SleepTimeout(engine->clock(), -5);
  TimeHelper::SleepTimeout(engine->clock(), std::nan(""));
  EXPECT_EQ((engine::Time::LocalNow() - before).ticks, 2 * Second);
}

}  // namespace
}  // namespace vastion
