// The achievements screen on the headless engine: what a row shows for each combination of tier
// states, a target reached while the screen was closed, and the order in which tiers are claimed.
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Layouts/Achievements.h"
#include "Scripts/MenuFixture.h"
#include "Engine/Ui/Button.h"

namespace pairly {
namespace {

// "Gold Rusher": 3, 10 and 30 wins for 200, 600 and 1500 gold.
Achieve GoldRusher(int counter, int t1, int t2, int t3) {
  Achieve achieve;
  achieve.SetIDAchievements("ACH3");
  achieve.SetTarget1(3);
  achieve.SetTarget2(10);
  achieve.SetTarget3(30);
  achieve.SetReward1(200);
  achieve.SetReward2(600);
  achieve.SetReward3(1500);
  achieve.SetCurrentMilestone(counter);
  achieve.SetIsTarget1Complete(t1);
  achieve.SetIsTarget2Complete(t2);
  achieve.SetIsTarget3Complete(t3);
  return achieve;
}

class AchievementsScreenTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    SetUpGame({});
  }
  void OpenWith(const Achieve& achieve) {
    context->save().playerData.SetDataAchievements({achieve});
    Open("Achievements");
  }
  static constexpr const char* Row = "achieveObj[0]";
  std::string Path(const std::string& part) const { return std::string(Row) + "/" + part; }
  bool Claimable() const { return Component<engine::Button>(Path("btnClaim"))->interactable; }
  std::string Stars() const {
    std::string shown;
    for (const char* star : {"imgStar0", "imgStar1", "imgStar2", "imgStar3"}) {
      if (Shown(Path(std::string("stars/") + star))) shown += star[7];
    }
    return shown;
  }
};

TEST_F(AchievementsScreenTest, ARowShowsTheNextGoalTheClaimAndAStarPerWaitingTier) {
  const struct {
    int counter, t1, t2, t3;
    const char* goal;  // after the description's line break
    bool claimable;
    const char* stars;
  } cases[] = {
      {1, 0, 0, 0, "Goal: win 3 matches", false, "0"},
      {3, 1, 0, 0, "", true, "1"},
      {5, 2, 0, 0, "Goal: win 10 matches", false, ""},
      {12, 2, 1, 0, "Goal: win 10 matches", true, "2"},
      {12, 2, 2, 0, "Goal: win 30 matches", false, ""},
      {31, 2, 2, 1, "Goal: win 30 matches", true, "3"},
      {40, 2, 2, 2, "", false, ""},
      {12, 1, 1, 0, "", true, "12"},
      {30, 1, 1, 1, "", true, "123"},
      // Reached while the screen was closed, never marked by the count: claimable all the same.
      {10, 0, 0, 0, "", true, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.counter) + " " + std::to_string(c.t1) + std::to_string(c.t2) + std::to_string(c.t3));
    OpenWith(GoldRusher(c.counter, c.t1, c.t2, c.t3));
    EXPECT_EQ(TextOf(Path("txtTitle")), "Gold Rusher");
    EXPECT_EQ(TextOf(Path("txtDescription")), std::string("Win Gold Rush event matches.\n") + c.goal);
    EXPECT_EQ(Claimable(), c.claimable);
    EXPECT_EQ(Stars(), c.stars);
  }
}

TEST_F(AchievementsScreenTest, RowsWithoutAnAchievementStayHidden) {
  OpenWith(GoldRusher(0, 0, 0, 0));
  EXPECT_TRUE(Shown("achieveObj[0]"));
  for (int row = 1; row < Achievements::Rows; ++row) EXPECT_FALSE(Shown("achieveObj[" + std::to_string(row) + "]"));
}

TEST(AchievementsClaim, TakesTheLowestWaitingTierOnceEach) {
  Achieve achieve = GoldRusher(30, 1, 1, 1);
  EXPECT_EQ(Achievements::ClaimLowestTier(achieve), 200);
  EXPECT_EQ(achieve, GoldRusher(30, 2, 1, 1));
  EXPECT_EQ(Achievements::ClaimLowestTier(achieve), 600);
  EXPECT_EQ(Achievements::ClaimLowestTier(achieve), 1500);
  EXPECT_EQ(achieve, GoldRusher(30, 2, 2, 2));
  EXPECT_EQ(Achievements::ClaimLowestTier(achieve), 0);
  EXPECT_EQ(achieve, GoldRusher(30, 2, 2, 2));
  // A tier not yet reached is skipped for the next one waiting, and stays as it is.
  Achieve skipped = GoldRusher(12, 2, 0, 1);
  EXPECT_EQ(Achievements::ClaimLowestTier(skipped), 1500);
  EXPECT_EQ(skipped, GoldRusher(12, 2, 0, 2));
}

}  // namespace
}  // namespace pairly
