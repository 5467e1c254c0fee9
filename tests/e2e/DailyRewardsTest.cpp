// The daily rewards online, through the real screens and the real service in this process, on
// days set on the device and on the service alike (the days are the service's): today's reward
// and a reached login streak paid once, across days and restarts, and a new day that begins
// while the screen is open.
#include <gmock/gmock.h>

#include <string>

#include "Engine/Ui/Button.h"
#include "Scripts/Layouts/DailyReward.h"
#include "Vastion/Artemis/Artemis.h"
#include "Vastion/Gaia/Gaia.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

class DailyRewardsTest : public e2e::OnlineGameTest {
 protected:
  void OpenDailyRewards() { Play("tap btnDailyRewards\nwait-screen DailyReward"); }

  static std::string Day(int day) { return "panelDailyReward/days[" + std::to_string(day - 1) + "]"; }
  int ShownDays() const {
    int shown = 0;
    for (const auto& day : Find("panelDailyReward")->children()) shown += day->activeSelf() ? 1 : 0;
    return shown;
  }
  // Presses the day's claim button and waits until the screen shows it claimed.
  void ClaimDay(int day) {
    Play("tap " + Day(day) + "/btn_claim");
    ASSERT_TRUE(FramesUntil([this, day] { return Visible(Day(day) + "/checkImg"); }));
  }
};

// The shipped rewards: day 1 100 gold, day 2 5 energy, day 3 10 card-back fragments; 3 days in
// a row 300 gold, 7 days 50 card-back fragments.
TEST_F(DailyRewardsTest, TodaysRewardAndAReachedStreakArePaidOnceAcrossDaysAndRestarts) {
  FirstStartOn("2026-04-01T10:00");
  const std::int32_t gold = ServiceBalance("GD");
  OpenDailyRewards();
  EXPECT_EQ(ShownDays(), 30);  // April, though the record holds 31 days
  EXPECT_EQ(Text(Day(1) + "/txt_day"), "Day 1");
  EXPECT_EQ(Text(Day(1) + "/txt_amount"), "100");
  EXPECT_TRUE(Visible(Day(1) + "/GD"));
  EXPECT_TRUE(Visible(Day(1) + "/btn_claim"));
  EXPECT_FALSE(Visible(Day(2) + "/btn_claim"));
  EXPECT_FALSE(Visible(Day(2) + "/grayImg"));
  // 14 hours to midnight, less the seconds the first start took.
  EXPECT_EQ(Text("txtNextClaim"), "Next reward in 13h 59m");
  EXPECT_EQ(Text("loginStreak1/txtStreak"), "3 days in a row");
  EXPECT_FALSE(Visible("loginStreak1/btnClaim"));
  ClaimDay(1);
  EXPECT_EQ(ServiceBalance("GD"), gold + 100);
  EXPECT_EQ(Text("balanceBar/txtGold"), std::to_string(gold + 100));
  EXPECT_FALSE(Visible(Day(1) + "/btn_claim"));
  // A press that still carries the day as it was before the claim pays nothing more.
  vastion::DayJson stale = context->artemis().dailyRewards->dailyRewardsData->Days[0];
  stale.WasClaimed = false;
  engine->world().FindComponent<DailyReward>()->OnClaim(stale);
  Advance(5);
  EXPECT_EQ(ServiceBalance("GD"), gold + 100);

  // Later that day, after a restart: the day stays claimed, with nothing more to claim.
  RestartOn("2026-04-01T18:00");
  OpenDailyRewards();
  EXPECT_TRUE(Visible(Day(1) + "/checkImg"));
  EXPECT_FALSE(Visible(Day(1) + "/btn_claim"));
  EXPECT_EQ(ServiceBalance("GD"), gold + 100);

  // The next day: yesterday is shaded, and today's reward is energy.
  RestartOn("2026-04-02T09:00");
  const std::int32_t energy = ServiceBalance("EG");
  OpenDailyRewards();
  EXPECT_TRUE(Visible(Day(1) + "/grayImg"));
  EXPECT_TRUE(Visible(Day(2) + "/EG"));
  ClaimDay(2);
  EXPECT_EQ(ServiceBalance("EG"), energy + 5);

  // Three days in a row open the first streak reward, which is paid once.
  RestartOn("2026-04-03T09:00");
  OpenDailyRewards();
  ClaimDay(3);
  EXPECT_EQ(ServiceBalance("FC"), 10);
  EXPECT_TRUE(Visible("loginStreak1/btnClaim"));
  EXPECT_FALSE(Visible("loginStreak2/btnClaim"));
  const std::int32_t before = ServiceBalance("GD");
  Play("tap loginStreak1/btnClaim");
  ASSERT_TRUE(FramesUntil([this] { return Visible("loginStreak1/txtClaimed"); }));
  EXPECT_FALSE(Visible("loginStreak1/btnClaim"));
  EXPECT_EQ(ServiceBalance("GD"), before + 300);

  RestartOn("2026-04-03T20:00");
  OpenDailyRewards();
  EXPECT_TRUE(Visible("loginStreak1/txtClaimed"));
  EXPECT_FALSE(Visible("loginStreak1/btnClaim"));
  EXPECT_FALSE(Visible(Day(3) + "/btn_claim"));
  EXPECT_EQ(ServiceBalance("GD"), before + 300);
  EXPECT_EQ(ServiceBalance("FC"), 10);
}

// The screen left open over midnight offers the new day's reward without being left; past a
// month's end it shows the new month's record, so a day is not paid in both.
TEST_F(DailyRewardsTest, ANewDayBeginningWhileTheScreenIsOpenCanBeClaimedOnce) {
  FirstStartOn("2026-04-30T23:59");
  OpenDailyRewards();
  EXPECT_EQ(ShownDays(), 30);
  ClaimDay(30);
  Advance(90);
  ASSERT_TRUE(FramesUntil([this] { return Visible(Day(1) + "/btn_claim"); }));
  EXPECT_EQ(ShownDays(), 31);  // May
  EXPECT_THAT(Text("txtNextClaim"), ::testing::MatchesRegex("Next reward in 23h 5[0-9]m"));
  const std::int32_t gold = ServiceBalance("GD");
  ClaimDay(1);
  EXPECT_EQ(ServiceBalance("GD"), gold + 100);

  RestartOn("2026-05-01T10:00");
  OpenDailyRewards();
  EXPECT_TRUE(Visible(Day(1) + "/checkImg"));
  EXPECT_FALSE(Visible(Day(1) + "/btn_claim"));
  EXPECT_EQ(ServiceBalance("GD"), gold + 100);
}

// A reward the service refuses to grant (a currency the title does not have) is not marked as
// claimed: it is still there to claim once the service can pay it.
TEST_F(DailyRewardsTest, ARefusedGrantLeavesTheDayToClaim) {
  FirstStartOn("2026-04-02T10:00");
  vastion::DailyRewardsJson& record = *context->artemis().dailyRewards->dailyRewardsData;
  record.Days[1].Reward = "CR";
  OpenDailyRewards();
  EXPECT_FALSE(Visible(Day(2) + "/GD"));
  EXPECT_FALSE(Visible(Day(2) + "/EG"));
  Play("tap " + Day(2) + "/btn_claim");
  ASSERT_TRUE(FramesUntil([this] { return context->gaia().IsPopupErrorAppear(); }));
  Advance(5);
  EXPECT_FALSE(record.Days[1].WasClaimed);
  EXPECT_TRUE(Find(Day(2) + "/btn_claim")->activeSelf());
  EXPECT_FALSE(Find(Day(2) + "/checkImg")->activeSelf());
}

}  // namespace
}  // namespace pairly
