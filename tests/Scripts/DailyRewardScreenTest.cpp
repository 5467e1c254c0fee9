// The daily-rewards screen on the headless engine, from a record set as first loading would have
// read it: the days of a 30-day month, which day can be claimed, the icons of the reward codes,
// and the streak rewards the month's longest run opens.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Ui/Image.h"
#include "Scripts/MenuFixture.h"
#include "Vastion/Artemis/Artemis.h"

namespace pairly {
namespace {

using vastion::DayJson;
using vastion::LoginStreakJson;

class DailyRewardScreenTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    SetUpGame({});
  }
  // 10 April: days 1 to 7 claimed, day 8 missed; day 5 pays trophies, day 6 background
  // fragments, the rest gold. Streaks of 3 (claimed), 7 (energy) and 15 days.
  void OpenOnTenthOfApril() {
    vastion::DailyRewardsJson record;
    record.Month = 4;
    for (int day = 1; day <= 31; ++day) {
      const std::string code = day == 5 ? "TR" : day == 6 ? "FB" : "GD";
      record.Days.push_back(DayJson{day, 10 * day, code, day <= 7});
    }
    record.Streaks = {LoginStreakJson{3, 300, "GD", true}, LoginStreakJson{7, 5, "EG", false},
                      LoginStreakJson{15, 100, "FB", false}};
    context->artemis().Init();
    context->artemis().dailyRewards->dailyRewardsData = record;
    context->gaia().serverTime = engine::DateTime::FromCivil(2026, 4, 10, 15, 30, 0, 0, engine::DateTimeKind::Utc);
    Open("DailyReward");
  }
  static std::string Day(int day) { return "panelDailyReward/days[" + std::to_string(day - 1) + "]/"; }
  std::string Icons(int day) const {
    std::string shown;
    for (const char* icon : {"GD", "EG", "FC", "FB"}) {
      if (Shown(Day(day) + icon)) shown += std::string(shown.empty() ? "" : ",") + icon;
    }
    return shown;
  }
};

TEST_F(DailyRewardScreenTest, OnlyTodaysUnclaimedDayCanBeClaimedInAThirtyDayMonth) {
  OpenOnTenthOfApril();
  EXPECT_TRUE(Shown(Day(30) + "txt_day"));
  EXPECT_EQ(engine->world().Find("panelDailyReward/days[30]"), nullptr);
  const struct {
    int day;
    bool claim, check, shade;
  } days[] = {{1, false, true, true}, {7, false, true, true}, {8, false, false, true},
              {10, true, false, false}, {11, false, false, false}, {30, false, false, false}};
  for (const auto& c : days) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(Shown(Day(c.day) + "btn_claim"), c.claim);
    EXPECT_EQ(Shown(Day(c.day) + "checkImg"), c.check);
    EXPECT_EQ(Shown(Day(c.day) + "grayImg"), c.shade);
  }
  EXPECT_EQ(TextOf(Day(10) + "txt_day"), "Day 10");
  EXPECT_EQ(TextOf(Day(10) + "txt_amount"), "100");
  EXPECT_EQ(TextOf("txtNextClaim"), "Next reward in 8h 30m");
}

TEST_F(DailyRewardScreenTest, EachRewardShowsItsCurrencysIconAndTrophiesNone) {
  OpenOnTenthOfApril();
  EXPECT_EQ(Icons(4), "GD");
  EXPECT_EQ(Icons(5), "");
  EXPECT_EQ(Icons(6), "FB");
}

TEST_F(DailyRewardScreenTest, AStreakOpensOnceTheLongestRunIsLongEnoughAndStaysClaimed) {
  OpenOnTenthOfApril();  // a run of 7 days
  EXPECT_TRUE(Shown("loginStreak1/txtClaimed"));
  EXPECT_FALSE(Shown("loginStreak1/btnClaim"));
  EXPECT_TRUE(Shown("loginStreak2/btnClaim"));
  EXPECT_FALSE(Shown("loginStreak2/txtClaimed"));
  EXPECT_FALSE(Shown("loginStreak3/btnClaim"));
  EXPECT_FALSE(Shown("loginStreak3/txtClaimed"));
  EXPECT_EQ(TextOf("loginStreak2/txtStreak"), "7 days in a row");
  EXPECT_EQ(TextOf("loginStreak2/txtValue"), "5");
  // Energy has no streak picture: the element keeps its own.
  EXPECT_EQ(Component<engine::Image>("loginStreak2/imageReward")->path, "currencies/icon_gold");
  EXPECT_EQ(Component<engine::Image>("loginStreak3/imageReward")->path, "currencies/frag_bg");
}

}  // namespace
}  // namespace pairly
