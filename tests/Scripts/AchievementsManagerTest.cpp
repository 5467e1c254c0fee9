// Achievement tiers are gold a player can claim: a tier must become claimable exactly when its
// target is reached, never go back once claimed, and every count must reach the game services
// in whole steps (gold in thousands), whether or not anything was counted locally.

#include "Scripts/Managers/AchievementsManager.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "Scripts/GPGSIds.h"
#include "Scripts/Managers/SaveManager.h"
#include "Support/GameEngineFixture.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Utils/DebugLog.h"

namespace pairly {
namespace {

using EnumsGame::AchievementsList;
using vastion::Hestia;
using States = std::array<int, 3>;

// Follows a count through the achievements: UpdateAchievement looks up the player's record by key,
// adds the amount, makes the tiers whose targets are reached claimable, saves the player, and
// reports the amount for three tiers to the game services. The tests read the record through
// SaveManager, the saved copy through Hestia, and the reports from the debug log, which Sent
// listens to. Tier states are compared as three numbers: 0 is not reached, 1 claimable and 2
// claimed. The master table is loaded before the default player is made, and its own entries must
// stay at zero progress.
States StatesOf(const Achieve& achieve) {
  return {achieve.IsTarget1Complete(), achieve.IsTarget2Complete(), achieve.IsTarget3Complete()};
}

TEST(AchievementLine, ReadsTheSevenFieldsWithTheProgressAtZero) {
  const auto achieve = AchievementsManager::ReadLine("ACH3;3;10;30;200;600;1500");
  ASSERT_TRUE(achieve);
  EXPECT_EQ(achieve->IDAchievements(), "ACH3");
  EXPECT_EQ(achieve->Target1(), 3);
  EXPECT_EQ(achieve->Target2(), 10);
  EXPECT_EQ(achieve->Target3(), 30);
  EXPECT_EQ(achieve->Reward1(), 200);
  EXPECT_EQ(achieve->Reward2(), 600);
  EXPECT_EQ(achieve->Reward3(), 1500);
  // The line has no field for progress, so the counter and the three states must come out as zero.
  EXPECT_EQ(achieve->CurrentMilestone(), 0);
  EXPECT_EQ(StatesOf(*achieve), (States{0, 0, 0}));
  // Fields after the seventh are ignored, while a line with fewer is refused in the next test.
  EXPECT_TRUE(AchievementsManager::ReadLine("ACH3;3;10;30;200;600;1500;ignored"));
}

TEST(AchievementLine, RefusesLinesThatAreNoAchievement) {
  // In turn: nothing at all, six fields, a word, a fraction, an empty field, a number beyond the
  // int limit of 2147483647, and a number with a space before it.
  for (const char* line : {"", "ACH1;1;2;3;4;5", "ACH1;1;2;3;4;5;x", "ACH1;1;2;3;4;5;6.5", "ACH1;;2;3;4;5;6",
                           "ACH1;1;2;3;4;5;99999999999", "ACH1;1;2;3;4;5; 6"}) {
    EXPECT_FALSE(AchievementsManager::ReadLine(line)) << '"' << line << '"';
  }
}

class AchievementsManagerTest : public testsupport::GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    context->hestia().Init();
    Manager().Init();
    Manager().LoadDataMaster({"achievements",
                              "ID;t1;t2;t3;r1;r2;r3\n"
                              "ACH1;1000;5000;20000;100;300;1000\n"
                              "ACH2;10;20;30;50;100;200\n"
                              "ACH3;3;10;30;200;600;1500\n"
                              "ACH4;1;3;6;500;1500;3000\n"
                              "ACH5;1000;10000;50000;100;800;3000\n"
                              "ACH6;1;5;12;150;500;1500\n"});
    context->save().Init();
    context->save().DefaultPlayerData();
    Sent();
  }

  AchievementsManager& Manager() { return context->achievements(); }
  Achieve& Record(std::size_t index) { return context->save().playerData.DataAchievements().at(index); }
  void TearDown() override {
    vastion::DebugLog::sink = nullptr;
    vastion::DebugLog::enabled = vastion::GameSettings::DEBUGABLE_BUILD;
    GameEngineFixture::TearDown();
  }

  // Every increment the platform was asked for, as its answer logs it (no game-services
  // sign-in here, so each is refused and logged at once).
  std::vector<std::string>& Sent() {
    // Installed once; later calls only hand back the list, which keeps growing until a test clears
    // it.
    if (!m_listening) {
      m_listening = true;
      vastion::DebugLog::enabled = true;
      // The line is copied into a string, because a view is only good while the text behind it
      // exists.
      vastion::DebugLog::sink = [this](std::string_view line) { m_sent.emplace_back(line); };
    }
    return m_sent;
  }
  static std::string Increment(std::string_view id, int steps) {
    // Whole lines are compared, so this has to follow the logged text letter for letter, spacing
    // included.
    return "ZTLib GPGS : Achievements succes increment, ID : " + std::string(id) + " , by value : " + std::to_string(steps);
  }

 private:
  bool m_listening = false;
  std::vector<std::string> m_sent;

 protected:
};

TEST_F(AchievementsManagerTest, LoadsSixAchievementsInTableOrder) {
  ASSERT_EQ(Manager().masterDataAchievements.size(), 6U);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(Manager().masterDataAchievements[i].IDAchievements(), "ACH" + std::to_string(i + 1));
  }
  Manager().Init();
  EXPECT_TRUE(Manager().masterDataAchievements.empty());
}

TEST_F(AchievementsManagerTest, KeysOfTheSixAndNothingElse) {
  EXPECT_EQ(Manager().ConvertEnumAchievementToID(AchievementsList::ACHIEVEMENT_1_SPEND_GOLD), "ACH1");
  EXPECT_EQ(Manager().ConvertEnumAchievementToID(AchievementsList::ACHIEVEMENT_6_BUY_BACKGROUND_OR_CARD), "ACH6");
  EXPECT_EQ(Manager().ConvertEnumAchievementToID(AchievementsList::NONE), "");
  // 7 is past the six achievements and gets the same empty key as NONE, not the key of a
  // neighbour.
  EXPECT_EQ(Manager().ConvertEnumAchievementToID(static_cast<AchievementsList>(7)), "");
}

// ACH2 has targets 10, 20, 30.
TEST_F(AchievementsManagerTest, TiersBecomeClaimableExactlyAtTheirTargets) {
  struct Case {
    int counter;
    States before;
    int amount;
    States after;
  };
  const Case cases[] = {
      {0, {0, 0, 0}, 1, {0, 0, 0}},
      {8, {0, 0, 0}, 1, {0, 0, 0}},      // 9: below the first target
      {9, {0, 0, 0}, 1, {1, 0, 0}},      // 10: the first target itself
      {0, {0, 0, 0}, 25, {1, 1, 0}},     // one large count moves two tiers at once
      {0, {0, 0, 0}, 1000, {1, 1, 1}},
      {15, {2, 0, 0}, 10, {2, 1, 0}},    // a claimed tier stays claimed
      {40, {2, 2, 2}, 1, {2, 2, 2}},
      {29, {1, 1, 0}, 1, {1, 1, 1}},     // claimable tiers stay claimable
      {35, {2, 2, 1}, 100, {2, 2, 1}},   // past the third target the counter keeps counting
      {12, {0, 0, 0}, -5, {0, 0, 0}},
  };
  for (const auto& [counter, before, amount, after] : cases) {
    Achieve& achieve = Record(1);
    // Counter and all three states are written for each case, so none builds on the progress of
    // the one before.
    achieve.SetCurrentMilestone(counter);
    achieve.SetIsTarget1Complete(before[0]);
    achieve.SetIsTarget2Complete(before[1]);
    achieve.SetIsTarget3Complete(before[2]);
    Manager().UpdateAchievement(AchievementsList::ACHIEVEMENT_2_PLAY_CAMPAIGN, amount);
    EXPECT_EQ(Record(1).CurrentMilestone(), counter + amount) << counter << " + " << amount;
    // For example, 15 + 10 = 25 passes the second target of 20 but not the third of 30, so {2, 0,
    // 0} becomes {2, 1, 0}. With 12 - 5 = 7 the sum is below 10 and no tier moves.
    EXPECT_EQ(StatesOf(Record(1)), after) << counter << " + " << amount;
  }
}

TEST_F(AchievementsManagerTest, ACountIsSavedOnTheDeviceAndOnlyInItsOwnAchievement) {
  Manager().UpdateAchievement(AchievementsList::ACHIEVEMENT_5_COLLECT_GOLD, 1200);
  EXPECT_TRUE(context->hestia().FilePlayerExist());
  const auto saved = SaveManager::FromJson(context->hestia().dataPlayer.JsonData().value_or(""));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->DataAchievements(), context->save().playerData.DataAchievements());
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(Record(i).CurrentMilestone(), i == 4 ? 1200 : 0) << i;
  EXPECT_EQ(StatesOf(Record(4)), (States{1, 0, 0}));
}

TEST_F(AchievementsManagerTest, EveryCountIsMirroredToTheThreeTiersInWholeSteps) {
  struct Case {
    AchievementsList achievement;
    int amount;
    std::array<std::string_view, 3> tiers;
    // Gold is divided by 1000 and cut toward zero: 999 gives 0, 25400 gives 25, and -1999 gives
    // -1, not -2. The other achievements pass their amount on unchanged.
    int steps;
  };
  const Case cases[] = {
      {AchievementsList::ACHIEVEMENT_1_SPEND_GOLD, 999,
       {GPGSIds::achievement_i_love_shopping_tier_1, GPGSIds::achievement_i_love_shopping_tier_2,
        GPGSIds::achievement_i_love_shopping_tier_3},
       0},
      {AchievementsList::ACHIEVEMENT_1_SPEND_GOLD, 1999,
       {GPGSIds::achievement_i_love_shopping_tier_1, GPGSIds::achievement_i_love_shopping_tier_2,
        GPGSIds::achievement_i_love_shopping_tier_3},
       1},
      {AchievementsList::ACHIEVEMENT_2_PLAY_CAMPAIGN, 1,
       {GPGSIds::achievement_lets_play_tier_1, GPGSIds::achievement_lets_play_tier_2,
        GPGSIds::achievement_lets_play_tier_3},
       1},
      {AchievementsList::ACHIEVEMENT_3_PLAY_TLE, 1,
       {GPGSIds::achievement_this_is_an_opportunity_tier_1, GPGSIds::achievement_this_is_an_opportunity_tier_2,
        GPGSIds::achievement_this_is_an_opportunity_tier_3},
       1},
      {AchievementsList::ACHIEVEMENT_4_PLAY_SEASONAL, 2,
       {GPGSIds::achievement_celebrate_with_us_tier_1, GPGSIds::achievement_celebrate_with_us_tier_2,
        GPGSIds::achievement_celebrate_with_us_tier_3},
       2},
      {AchievementsList::ACHIEVEMENT_5_COLLECT_GOLD, 25400,
       {GPGSIds::achievement_im_rich_tier_1, GPGSIds::achievement_im_rich_tier_2, GPGSIds::achievement_im_rich_tier_3},
       25},
      {AchievementsList::ACHIEVEMENT_5_COLLECT_GOLD, -1999,
       {GPGSIds::achievement_im_rich_tier_1, GPGSIds::achievement_im_rich_tier_2, GPGSIds::achievement_im_rich_tier_3},
       -1},
      {AchievementsList::ACHIEVEMENT_6_BUY_BACKGROUND_OR_CARD, 1,
       {GPGSIds::achievement_i_love_the_art_tier_1, GPGSIds::achievement_i_love_the_art_tier_2,
        GPGSIds::achievement_i_love_the_art_tier_3},
       1},
  };
  for (const auto& [achievement, amount, tiers, steps] : cases) {
    Sent().clear();
    Manager().UpdateAchievement(achievement, amount);
    // Each count is sent to all three tiers in order, whatever their state, and a step of 0 is
    // sent too.
    EXPECT_EQ(Sent(), (std::vector<std::string>{Increment(tiers[0], steps), Increment(tiers[1], steps),
                                                Increment(tiers[2], steps)}))
        << static_cast<int>(achievement) << " by " << amount;
  }
}

TEST_F(AchievementsManagerTest, NoAchievementChangesSavesAndSendsNothing) {
  // A record with an empty key must not be taken for NONE's empty key either.
  context->save().playerData.DataAchievements()[0].SetIDAchievements("");
  const DataPlayerBase before = context->save().playerData;
  for (const auto achievement : {AchievementsList::NONE, static_cast<AchievementsList>(7),
                                 static_cast<AchievementsList>(-1)}) {
    Manager().UpdateAchievement(achievement, 50);
  }
  EXPECT_EQ(context->save().playerData, before);
  EXPECT_FALSE(context->hestia().FilePlayerExist());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AchievementsManagerTest, AnAchievementTheRecordLacksIsStillMirrored) {
  context->save().playerData.SetDataAchievements({Record(0)});
  const DataPlayerBase before = context->save().playerData;
  Manager().UpdateAchievement(AchievementsList::ACHIEVEMENT_6_BUY_BACKGROUND_OR_CARD, 1);
  EXPECT_EQ(context->save().playerData, before);
  EXPECT_FALSE(context->hestia().FilePlayerExist());
  EXPECT_EQ(Sent().size(), 3U);
}

TEST_F(AchievementsManagerTest, OnlyTheFirstRecordWithTheKeyCounts) {
  context->save().playerData.SetDataAchievements({Record(1), Record(1)});
  Manager().UpdateAchievement(AchievementsList::ACHIEVEMENT_2_PLAY_CAMPAIGN, 4);
  EXPECT_EQ(Record(0).CurrentMilestone(), 4);
  EXPECT_EQ(Record(1).CurrentMilestone(), 0);
}

TEST_F(AchievementsManagerTest, TheCounterStopsAtItsLimitsInsteadOfWrapping) {
  // 10 below the limit plus 1000 would overflow an int, which is undefined behaviour in C++; the
  // sum has to be held at INT_MAX, where it is past all three targets.
  Record(4).SetCurrentMilestone(INT_MAX - 10);
  Manager().UpdateAchievement(AchievementsList::ACHIEVEMENT_5_COLLECT_GOLD, 1000);
  EXPECT_EQ(Record(4).CurrentMilestone(), INT_MAX);
  EXPECT_EQ(StatesOf(Record(4)), (States{1, 1, 1}));
  // The same at the lower end: INT_MIN + 1 - 5 would fall below the range and is held at INT_MIN.
  Record(0).SetCurrentMilestone(INT_MIN + 1);
  Manager().UpdateAchievement(AchievementsList::ACHIEVEMENT_1_SPEND_GOLD, -5);
  EXPECT_EQ(Record(0).CurrentMilestone(), INT_MIN);
}

TEST_F(AchievementsManagerTest, TheMasterListKeepsItsZeroProgress) {
  Manager().UpdateAchievement(AchievementsList::ACHIEVEMENT_4_PLAY_SEASONAL, 3);
  EXPECT_EQ(Record(3).CurrentMilestone(), 3);
  // The player's record is a copy of the master entry. Were the two shared, the 3 counted here
  // would show up in the master list as well.
  EXPECT_EQ(Manager().masterDataAchievements[3].CurrentMilestone(), 0);
  EXPECT_EQ(StatesOf(Manager().masterDataAchievements[3]), (States{0, 0, 0}));
}

}  // namespace
}  // namespace pairly
