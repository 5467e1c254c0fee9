// The day arithmetic of the daily-rewards screen at the ends of months and years: how many days
// the grid shows, when the next day begins, and the countdown to it.
#include <gtest/gtest.h>

#include "Scripts/Layouts/DailyReward.h"
#include "Scripts/MenuFixture.h"

namespace pairly {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return DateTime::FromCivil(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
}

struct DayCase {
  const char* name;
  DateTime now;
  int daysShown;
  DateTime nextDay;
};

class DailyRewardDaysTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(DailyRewardDaysTest, ShowsTheMonthsDaysAndWaitsForTheNextMidnight) {
  const DayCase& c = GetParam();
  EXPECT_EQ(DailyReward::DaysShown(c.now), c.daysShown);
  EXPECT_EQ(DailyReward::NextDayStart(c.now).Ticks(), c.nextDay.Ticks());
}

INSTANTIATE_TEST_SUITE_P(
    MonthEnds, DailyRewardDaysTest,
    ::testing::Values(DayCase{"MidMonth", At(2026, 3, 12, 10, 0), 31, At(2026, 3, 13, 0, 0)},
                      DayCase{"EndOfThirtyDays", At(2026, 4, 30, 23, 59, 59), 30, At(2026, 5, 1, 0, 0)},
                      DayCase{"EndOfFebruary", At(2026, 2, 28, 0, 0), 28, At(2026, 3, 1, 0, 0)},
                      DayCase{"LeapFebruary", At(2028, 2, 28, 12, 0), 29, At(2028, 2, 29, 0, 0)},
                      DayCase{"LeapDay", At(2028, 2, 29, 12, 0), 29, At(2028, 3, 1, 0, 0)},
                      DayCase{"CenturyIsNoLeapYear", At(2100, 2, 28, 12, 0), 28, At(2100, 3, 1, 0, 0)},
                      DayCase{"EndOfYear", At(2026, 12, 31, 18, 30), 31, At(2027, 1, 1, 0, 0)}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return info.param.name; });

class DailyRewardCountdownTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    SetUpGame({});
  }
};

TEST_F(DailyRewardCountdownTest, CountsWholeHoursAndMinutesToMidnight) {
  const DateTime midnight = At(2027, 1, 1, 0, 0);
  const struct {
    DateTime now;
    const char* shown;
  } cases[] = {
      {At(2026, 12, 31, 10, 0), "Next reward in 14h 0m"},
      {At(2026, 12, 31, 23, 59, 59), "Next reward in 0h 0m"},
      {At(2026, 12, 31, 0, 0, 1), "Next reward in 23h 59m"},
      // The very start of the day, and a clock already past the day the screen waits for.
      {At(2026, 12, 31, 0, 0), "Next reward in 23h 59m"},
      {At(2027, 1, 1, 0, 0, 30), "Next reward in 0h 0m"},
  };
  for (const auto& c : cases) EXPECT_EQ(DailyReward::NextClaimText(context->hermes(), midnight, c.now), c.shown);
}

}  // namespace
}  // namespace pairly
