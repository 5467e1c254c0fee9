// `pairly --now`: the local date-time the device clock starts at.
#include <gtest/gtest.h>

#include "Scripts/GameApp.h"

namespace pairly {
namespace {

TEST(ParseLocalDateTimeTest, ReadsMinutesOrSecondsAndRefusesAnythingElse) {
  const auto christmasEve = ParseLocalDateTime("2026-12-24T10:00");
  ASSERT_TRUE(christmasEve);
  EXPECT_EQ(christmasEve->Kind(), engine::DateTimeKind::Local);
  EXPECT_EQ(christmasEve->Year(), 2026);
  EXPECT_EQ(christmasEve->Month(), 12);
  EXPECT_EQ(christmasEve->Day(), 24);
  EXPECT_EQ(christmasEve->Hour(), 10);
  // 2028 is a leap year, so 29 February is accepted here, while the same day in 2027 is refused
  // below.
  const auto withSeconds = ParseLocalDateTime("2028-02-29T23:59:30");
  ASSERT_TRUE(withSeconds);
  EXPECT_EQ(withSeconds->Second(), 30);
  // The refused texts cover a missing time, a space instead of the T, month 13, hour 24, minute
  // 60, a zone letter and a seconds field that is not a number.
  for (const char* bad : {"", "2026-12-24", "2026-12-24 10:00", "2026-13-01T10:00", "2027-02-29T10:00",
                          "2026-12-24T24:00", "2026-12-24T10:60", "2026-12-24T10:00Z", "2026-12-24T10:00:5x"}) {
    EXPECT_FALSE(ParseLocalDateTime(bad)) << bad;
  }
}

}  // namespace
}  // namespace pairly
