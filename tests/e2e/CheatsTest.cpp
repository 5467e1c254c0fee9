// The cheats menu of a cheat build, online, through the real screens against a service that
// serves a cheat-enabled title (the copy a cheat build's embedded service is seeded with):
// every grant and removal reaches the service's balances; the two shortcuts through the loading
// screen open every mission and reset the game.
#include <filesystem>

#include "CheatTitle.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/Screens.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

class CheatsTest : public e2e::OnlineGameTest {
 protected:
  void SetUp() override {
    titleFolder = std::filesystem::temp_directory_path() / ("pairly-cheat-title-" + std::to_string(::getpid()));
    const CheatTitle title = WriteCheatTitle(std::string(PAIRLY_CONTENT_DIR) + "/title", titleFolder.string());
    ASSERT_FALSE(title.folder.empty()) << title.error;
    titleSeedDir = title.folder;
    OnlineGameTest::SetUp();
  }
  void TearDown() override {
    OnlineGameTest::TearDown();
    std::filesystem::remove_all(titleFolder);
  }
  // A new player at home, then on the cheats menu as a cheat build's options screen leads there.
  void OpenCheats() {
    FirstStart();
    RegisterCheatScreens(*engine);
    context->gaia().OnButtonChangeScene("Cheats");
    Play("wait-screen Cheats");
  }
  // Presses a cheat, waits for its calls and the refresh that follows them.
  void Press(const std::string& button) {
    Play("tap " + button);
    PassTheHold();
    ASSERT_TRUE(FramesUntil([this] { return context->pandora().m_status == platform::BackendErrorCode::Success; }));
  }
  std::filesystem::path titleFolder;
};

TEST_F(CheatsTest, TheGrantsAndRemovalsReachTheServiceAndTheBalancesShown) {
  OpenCheats();
  const std::int32_t gold = ServiceBalance("GD");
  Press("btnAddGold");
  EXPECT_EQ(ServiceBalance("GD"), gold + 1000000);
  EXPECT_EQ(context->store().playerGolds, gold + 1000000);
  EXPECT_EQ(Text("balanceBar/txtGold"), std::to_string(gold + 1000000));

  Press("btnAddFCFB");
  EXPECT_EQ(ServiceBalance("FC"), 500);
  EXPECT_EQ(ServiceBalance("FB"), 500);

  Press("btnZeroGold");
  EXPECT_EQ(ServiceBalance("GD"), 0);
  const auto removals = Count("POST /v1/functions/execute");
  Press("btnZeroGold");  // nothing left to take: nothing is sent
  EXPECT_EQ(Count("POST /v1/functions/execute"), removals);
  EXPECT_EQ(ServiceBalance("GD"), 0);

  Press("btnZeroEnergy");
  EXPECT_EQ(ServiceBalance("EG"), 0);
  EXPECT_EQ(context->store().playerEnergies, 0);
  Press("btnFillEnergy");
  EXPECT_EQ(ServiceBalance("EG"), 10);
  const auto calls = Count("POST /v1/functions/execute");
  Press("btnFillEnergy");  // already full: nothing to add, nothing sent
  EXPECT_EQ(Count("POST /v1/functions/execute"), calls);
  EXPECT_EQ(ServiceBalance("EG"), 10);
  EXPECT_FALSE(context->gaia().IsPopupErrorAppear());
}

TEST_F(CheatsTest, OpeningEveryMissionGoesThroughTheLoadingScreenHome) {
  OpenCheats();
  Play("tap btnAllCampaign\nwait-screen Home");
  for (const Mission& mission : context->save().playerData.DataMissionPlayer()) {
    EXPECT_FALSE(mission.IsLocked()) << mission.MissionID();
  }
}

TEST_F(CheatsTest, TheResetStartsAgainFromDefaultRecords) {
  OpenCheats();
  ASSERT_FALSE(context->save().playerData.DataMissionPlayer().empty());
  context->hestia().dataSettings.SetRated(true);
  context->hestia().SaveDataSetting();
  Play("tap btnReset\nwait-screen Home");
  EXPECT_FALSE(context->hestia().dataSettings.Rated());
}

}  // namespace
}  // namespace pairly
