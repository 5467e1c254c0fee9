// The campaign's progress is the chain of missions a player has opened: a win must open exactly
// the next mission (across a stage's end too), save it, and show it in the stage groups the
// campaign screen draws; a win that has nothing after it must change nothing.

#include "Scripts/Managers/MissionsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Managers/SaveManager.h"
#include "Support/GameEngineFixture.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {
namespace {

using vastion::Hestia;

// A table of `stages` stages of `perStage` missions (the last stage may be shorter), ids from
// 1, the first mission open.
std::string Table(int stages, int perStage, int lastStage = -1) {
  std::string text = "stage;ID;pair;time;locked\n";
  int id = 0;
  for (int stage = 1; stage <= stages; ++stage) {
    // A negative lastStage means a full last stage. Table(3, 12, 1) gives 12, 12 and 1 missions,
    // 25 in all.
    const int count = stage == stages && lastStage >= 0 ? lastStage : perStage;
    for (int i = 0; i < count; ++i) {
      ++id;
      // Pair counts start again at 2 in each stage while the ids run on: with twelve to a stage,
      // mission 13 has 2 pairs just as mission 1 has.
      text += std::to_string(stage) + ";" + std::to_string(id) + ";" + std::to_string(2 + i) + ";0.5;" +
              (id == 1 ? "0" : "1") + "\n";
    }
  }
  return text;
}

std::vector<int> Ids(const std::vector<Mission>& missions) {
  std::vector<int> ids;
  for (const Mission& mission : missions) ids.push_back(mission.MissionID());
  return ids;
}

TEST(MissionLine, ReadsTheFiveFieldsInOrder) {
  // Five different values, so that two fields read in the wrong order would show.
  const auto mission = MissionManager::ReadLine("3;27;9;1.3;1");
  ASSERT_TRUE(mission);
  EXPECT_EQ(mission->Stage(), 3);
  EXPECT_EQ(mission->MissionID(), 27);
  EXPECT_EQ(mission->LevelPair(), 9);
  EXPECT_FLOAT_EQ(mission->TimeComplete(), 1.3f);
  EXPECT_TRUE(mission->IsLocked());
}

TEST(MissionLine, OnlyOneMeansLocked) {
  struct Case {
    const char* line;
    bool locked;
  };
  // 2 and -1 are still valid lines; they load as open missions and are not refused.
  for (const auto& [line, locked] : {Case{"1;1;2;0.2;1", true}, Case{"1;1;2;0.2;0", false},
                                     Case{"1;1;2;0.2;2", false}, Case{"1;1;2;0.2;-1", false}}) {
    const auto mission = MissionManager::ReadLine(line);
    ASSERT_TRUE(mission) << line;
    EXPECT_EQ(mission->IsLocked(), locked) << line;
  }
}

TEST(MissionLine, FieldsAfterTheFifthAreIgnored) {
  const auto mission = MissionManager::ReadLine("1;4;6;1.0;0;anything;else");
  ASSERT_TRUE(mission);
  EXPECT_EQ(mission->MissionID(), 4);
}

TEST(MissionLine, RefusesLinesThatAreNoMission) {
  // Most of these spoil a single field: a decimal comma, an empty time, a stray letter or space.
  // nan and inf are refused although number parsers commonly accept them, and 99999999999 does not
  // fit a 32-bit int.
  for (const char* line : {"", "1;2;3;1.3", "a;2;3;1.3;1", "1;2;3;1,3;1", "1;2;3;;1", "1;2;3;nan;1", "1;2;3;inf;1",
                           "1;2;3;1.3;yes", "1;2x;3;1.3;1", " 1;2;3;1.3;1", "1;2;3;1.3;1 ", "1;2;99999999999;1.3;1"}) {
    EXPECT_FALSE(MissionManager::ReadLine(line)) << '"' << line << '"';
  }
}

class MissionManagerTest : public testsupport::GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    context->hestia().Init();
    context->save().Init();
    Missions().Init();
  }

  MissionManager& Missions() { return context->missions(); }
  std::vector<Mission>& Player() { return context->save().playerData.DataMissionPlayer(); }

  // First loading for a new player on the given table.
  void NewPlayer(const std::string& table) {
    Missions().LoadDataMaster({"missions", table});
    context->save().DefaultPlayerData();
    Missions().UpdateDataMissionUI();
  }

  // Just the id is filled in, because a win is matched to the player's record by id.
  static Mission Won(int id) {
    Mission mission;
    mission.SetMissionID(id);
    return mission;
  }

  std::vector<int> OpenIds() {
    std::vector<int> ids;
    for (const Mission& mission : Player()) {
      if (!mission.IsLocked()) ids.push_back(mission.MissionID());
    }
    return ids;
  }
};

TEST_F(MissionManagerTest, LoadsEveryLineAfterTheHeaderInOrder) {
  // Windows line ends and no line break after the last mission. A carriage return left on a line
  // would spoil its last field, which allows no extra characters. The ids start at 10, so they
  // cannot be mistaken for positions.
  Missions().LoadDataMaster({"missions", "stage;ID;pair;time;locked\r\n1;10;2;0.2;0\r\n1;11;3;0.3;1\r\n2;12;4;1.0;1"});
  ASSERT_EQ(Missions().masterDataMissions.size(), 3U);
  EXPECT_EQ(Ids(Missions().masterDataMissions), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(Missions().masterDataMissions[2].Stage(), 2);
  EXPECT_FALSE(Missions().masterDataMissions[0].IsLocked());
}

TEST_F(MissionManagerTest, ABadLineIsLeftOutAndTheRestStillLoads) {
  testing::internal::CaptureStderr();
  Missions().LoadDataMaster({"missions", "stage;ID;pair;time;locked\n1;1;2;0.2;0\n1;two;3;0.3;1\n1;3;4;0.4;1\n"});
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Ids(Missions().masterDataMissions), (std::vector<int>{1, 3}));
  EXPECT_NE(log.find("line 3"), std::string::npos) << log;
}

TEST_F(MissionManagerTest, InitEmptiesBothLists) {
  NewPlayer(Table(2, 12));
  Missions().Init();
  EXPECT_TRUE(Missions().masterDataMissions.empty());
  EXPECT_TRUE(Missions().dataMissionUI.empty());
}

TEST_F(MissionManagerTest, AWinOpensTheNextMissionAcrossStagesAndSavesIt) {
  NewPlayer(Table(2, 12));
  struct Case {
    int won;
    std::vector<int> open;
  };
  const Case cases[] = {
      {1, {1, 2}},           // first of stage 1 opens the second
      {1, {1, 2}},           // winning it again opens nothing new
      {12, {1, 2, 13}},      // last of stage 1 opens the first of stage 2
      {2, {1, 2, 3, 13}},
  };
  for (const auto& [won, open] : cases) {
    Missions().UpdateMissionPlayer(Won(won));
    EXPECT_EQ(OpenIds(), open) << "after winning " << won;
  }
  // Saved on the device, and shown in the groups.
  const auto saved = SaveManager::FromJson(context->hestia().dataPlayer.JsonData().value_or(""));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->DataMissionPlayer(), Player());
  EXPECT_TRUE(context->hestia().FilePlayerExist());
  EXPECT_FALSE(Missions().dataMissionUI[1][0].IsLocked());
  EXPECT_FALSE(Missions().dataMissionUI[0][2].IsLocked());
  EXPECT_TRUE(Missions().dataMissionUI[0][3].IsLocked());
}

TEST_F(MissionManagerTest, WinningTheLastMissionOrAnUnknownOneChangesNothing) {
  NewPlayer(Table(2, 12));
  for (const int won : {24, 99, 0}) {
    Missions().UpdateMissionPlayer(Won(won));
    EXPECT_EQ(OpenIds(), std::vector<int>{1}) << won;
  }
  EXPECT_FALSE(context->hestia().FilePlayerExist());
}

TEST_F(MissionManagerTest, OnlyTheLockChangesThroughPlay) {
  NewPlayer(Table(1, 3));
  // A copy, not a reference, so it keeps mission 2 as it was before the win.
  const Mission before = Player()[1];
  Missions().UpdateMissionPlayer(Won(1));
  Mission expected = before;
  expected.SetIsLocked(false);
  EXPECT_EQ(Player()[1], expected);
}

TEST_F(MissionManagerTest, GroupsTheMissionsByStage) {
  struct Case {
    std::string table;
    std::vector<std::size_t> groupSizes;
  };
  // A group's place is its stage less one, so a table that begins at stage 2 gets an empty first
  // group: sizes 0, 2 and 1. A table with just the header still gives one empty group.
  const Case cases[] = {
      {Table(2, 12), {12, 12}},
      {Table(3, 12, 1), {12, 12, 1}},  // a last stage of one line is a group of its own
      {Table(10, 12), std::vector<std::size_t>(10, 12)},
      {"stage;ID;pair;time;locked\n2;1;2;0.2;0\n2;2;2;0.2;1\n3;3;2;0.2;1\n", {0, 2, 1}},  // no stage 1
      {"stage;ID;pair;time;locked\n", {0}},
  };
  for (const auto& [table, sizes] : cases) {
    Missions().Init();
    NewPlayer(table);
    std::vector<std::size_t> got;
    for (const auto& group : Missions().dataMissionUI) got.push_back(group.size());
    EXPECT_EQ(got, sizes) << table;
  }
  Missions().Init();
  NewPlayer(Table(2, 12));
  EXPECT_EQ(Ids(Missions().dataMissionUI[1]), (std::vector<int>{13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
}

TEST_F(MissionManagerTest, GroupsFollowThePlayersRecordNotTheTable) {
  NewPlayer(Table(2, 12));
  context->save().playerData.SetDataMissionPlayer({Player()[0], Player()[12]});
  Missions().UpdateDataMissionUI();
  ASSERT_EQ(Missions().dataMissionUI.size(), 2U);
  EXPECT_EQ(Ids(Missions().dataMissionUI[0]), std::vector<int>{1});
  EXPECT_EQ(Ids(Missions().dataMissionUI[1]), std::vector<int>{13});
}

TEST_F(MissionManagerTest, AMissionIsCompleteWhenOpenOrUnknown) {
  NewPlayer(Table(1, 12));
  Missions().UpdateMissionPlayer(Won(1));
  // Mission 2 was never won; the win of mission 1 opened it, and that is enough. Mission 3 is
  // still locked, and 500 is not in the table.
  EXPECT_TRUE(Missions().IsMissionComplete(1));
  EXPECT_TRUE(Missions().IsMissionComplete(2));
  EXPECT_FALSE(Missions().IsMissionComplete(3));
  EXPECT_TRUE(Missions().IsMissionComplete(500));
}

}  // namespace
}  // namespace pairly
