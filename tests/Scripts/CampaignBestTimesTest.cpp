// The campaign's best times: the board records the time of each campaign win on the device,
// keeping each mission's quickest, in a custom file of its own beside the progress record.
#include "Scripts/Managers/CampaignBestTimes.h"

#include <cmath>

#include "Scripts/MatchFixture.h"

namespace pairly {
namespace {

using EnumsGame::GameType;
using testing::MatchFixture;

const std::string FileName(CampaignBestTimes::FILE_NAME);

class CampaignBestTimesTest : public MatchFixture {
 protected:
  // Mission `id` of stage `stage`: three pairs in 90 seconds.
  static Mission CampaignMission(int stage, int id) {
    Mission mission = MissionOf(3, 1.3f);
    mission.SetStage(stage);
    mission.SetMissionID(id);
    return mission;
  }
  // Wins `mission` after `thinking` seconds; the seconds its clock says the win took.
  int WinAfter(const Mission& mission, double thinking) {
    StartMatch(GameType::CAMPAIGN_GAME, mission);
    Advance(thinking);
    FindAllPairs();
    EXPECT_TRUE(Open(GameVariables::POPUP_RESULT));
    const int took = static_cast<int>(std::floor(Board().PlayedSeconds()));
    Play("tap btnOKWin\nframes 2");
    return took;
  }
  std::string File() { return context->hestia().LoadDataCustom(FileName); }
};

TEST_F(CampaignBestTimesTest, AWinRecordsTheTimeTakenAndOnlyAQuickerWinReplacesIt) {
  const Mission mission = CampaignMission(1, 3);
  const int first = WinAfter(mission, 30);
  // The time taken, not the time left on the clock (90 - 31).
  EXPECT_GE(first, 30);
  EXPECT_LT(first, 33);
  EXPECT_EQ(File(), R"({"1-3":)" + std::to_string(first) + "}");

  WinAfter(mission, 50);
  EXPECT_EQ(CampaignBestTimes::Load(context->hestia()).Of(mission), first);

  const int quicker = WinAfter(mission, 10);
  ASSERT_LT(quicker, first);
  EXPECT_EQ(CampaignBestTimes::Load(context->hestia()).Of(mission), quicker);
}

// The key is the stage and the mission together, and one mission's win leaves the others'.
TEST_F(CampaignBestTimesTest, EachMissionKeepsItsOwnBestTime) {
  const int early = WinAfter(CampaignMission(1, 2), 5);
  const int later = WinAfter(CampaignMission(2, 2), 40);
  const CampaignBestTimes times = CampaignBestTimes::Load(context->hestia());
  EXPECT_EQ(times.Of(CampaignMission(1, 2)), early);
  EXPECT_EQ(times.Of(CampaignMission(2, 2)), later);
  EXPECT_EQ(times.Of(CampaignMission(1, 3)), std::nullopt);
}

TEST_F(CampaignBestTimesTest, OnlyACampaignWinRecordsATime) {
  struct Case {
    const char* name;
    GameType type;
    float limit;
    double wait;  // before the pairs are looked for, when they are
    bool findPairs;
  };
  const Case cases[] = {{"campaign lost on the clock", GameType::CAMPAIGN_GAME, 0.1f, 11, false},
                        {"time-limited event won", GameType::EVENT_GAME_TLE, 1.3f, 3, true},
                        {"free mode won", GameType::FREE_MODE_GAME, 0, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mission mission = CampaignMission(1, 1);
    mission.SetTimeComplete(c.limit);
    StartMatch(c.type, mission);
    Advance(c.wait);
    if (c.findPairs) FindAllPairs();
    ASSERT_TRUE(Open(GameVariables::POPUP_RESULT));
    EXPECT_FALSE(context->hestia().FileCustomExist(FileName));
    Play("frames 2");
    EXPECT_FALSE(context->hestia().FileCustomExist(FileName));
    Play(std::string("tap ") + (c.findPairs ? "btnOKWin" : "btnOKLose") + "\nframes 2");
  }
}

// Text that is no list of best times means none; the next win writes the file anew.
TEST_F(CampaignBestTimesTest, OddContentMeansNoBestTimesAndTheNextWinReplacesIt) {
  const char* odd[] = {"not json", "[52]", R"({"1-1":"fast"})", R"({"1-1":-4})", R"({"1-1":12.5})",
                       R"({"1-1":12,"1-2":null})", "{\"1-1\":"};
  for (const char* text : odd) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(context->hestia().SaveCustomData(FileName, text));
    EXPECT_EQ(CampaignBestTimes::Load(context->hestia()).Of(CampaignMission(1, 1)), std::nullopt);
  }
  const int took = WinAfter(CampaignMission(1, 4), 2);
  EXPECT_EQ(File(), R"({"1-4":)" + std::to_string(took) + "}");
}

}  // namespace
}  // namespace pairly
