// The loading screen offline: it deals and opens the board, and after a match it goes back
// without waiting on the backend (no payout, no inventory refresh, no online save).
#include "Scripts/Layouts/Loading.h"

#include "Engine/Core/Random.h"
#include "Scripts/Base/Card.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/SharedData.h"
#include "Scripts/MenuFixture.h"

namespace pairly {
namespace {

using EnumsGame::GameType;
using EnumsGame::LoadingType;
using EnumsGame::ResultMatch;

class LoadingTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    SetUpGame({.offline = true, .missions = MissionTable(1, 1)});
    context->save().playerData.SetBackCard(EnumsGame::BackCardImage::BC_DEFAULT);
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
    driver->popupOpen = PopupOpenCheck(*context);
  }
  ActionPhaseManager& Match() { return context->actionPhase(); }
  void OpenLoading(LoadingType type) {
    context->shared().loadingType = type;
    context->gaia().GoToScene("Loading");
  }
  bool Locked(int missionId) const {
    for (const Mission& mission : context->save().playerData.DataMissionPlayer()) {
      if (mission.MissionID() == missionId) return mission.IsLocked();
    }
    return true;
  }
  // A finished campaign match on mission 1, reached from Home and Campaign.
  void FinishMissionOne(ResultMatch result) {
    Open("Home");
    Open("Campaign");
    context->gaia().layoutStack.push_back({"APCampaign", true});
    Match().gameType = GameType::CAMPAIGN_GAME;
    Match().selectedMission = context->save().playerData.DataMissionPlayer().front();
    Match().resultMatchCampaign = result;
    Match().rewards = 20;
    OpenLoading(LoadingType::LOADING_BACK_TO_MENU);
    Play("wait-screen Loading\nwait-screen Campaign");
  }
};

TEST_F(LoadingTest, IntoAMatchItDealsTheMissionsPairsAndOpensTheBoard) {
  Match().gameType = GameType::FREE_MODE_GAME;
  Mission mission;
  mission.SetLevelPair(10);
  Match().selectedMission = mission;
  OpenLoading(LoadingType::LOADING_TO_ACTION_PHASE);
  Play("wait-screen APCampaign");
  EXPECT_EQ(Match().GetCardsObject().size(), 20u);
  EXPECT_EQ(context->gaia().currentLayout, "Loading");  // reached in the background
}

TEST_F(LoadingTest, AfterACampaignWinOfflineItUnlocksTheNextMissionAndGoesBack) {
  ASSERT_TRUE(Locked(2));
  FinishMissionOne(ResultMatch::WIN);
  EXPECT_FALSE(Locked(2));
  EXPECT_EQ(Match().rewards, 0);
  EXPECT_EQ(Match().resultMatchCampaign, ResultMatch::NONE);
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Home", "Campaign"}));
  // The unlock is kept on the device.
  auto& hestia = context->hestia();
  hestia.Init();
  hestia.LoadDataPlayer();
  EXPECT_NE(hestia.dataPlayer.JsonData().value_or("").find("\"IsLocked\":false"), std::string::npos);
}

TEST_F(LoadingTest, AfterALossNothingIsUnlocked) {
  FinishMissionOne(ResultMatch::LOSE);
  EXPECT_TRUE(Locked(2));
  EXPECT_EQ(Match().resultMatchCampaign, ResultMatch::NONE);
}

TEST_F(LoadingTest, AfterTheTutorialItOpensHomeAndTheBoardLeavesTheStack) {
  context->gaia().layoutStack.push_back({"APCampaign", true});
  Match().gameType = GameType::TUTORIAL_GAME;
  Match().resultMatchCampaign = ResultMatch::WIN;
  Match().rewards = 200;
  OpenLoading(LoadingType::LOADING_BACK_TO_MENU);
  Play("wait-screen Home");
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Home"}));
  EXPECT_EQ(Match().resultMatchCampaign, ResultMatch::NONE);
  // Home is reached in the background: the back key does nothing until another screen opens.
  Play("back\nframes 2");
  EXPECT_EQ(engine->activeScene(), "Home");
}

}  // namespace
}  // namespace pairly
