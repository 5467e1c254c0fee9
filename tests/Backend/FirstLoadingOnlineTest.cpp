// The start-up online, against the real service in this process: a new account is set up and
// plays the tutorial; a returning player comes back to Home with the server's copy of progress.
#include "Platform/Ads/AdNetwork.h"
#include <sstream>

#include "Backend/BackendFixture.h"
#include "Support/DriverCommands.h"
#include "Engine/Headless/TerminalDriver.h"
#include "Scripts/GameApp.h"
#include "Scripts/Base/Card.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/Screens.h"

namespace backendtest {
namespace {

class FirstLoadingOnlineTest : public BackendFixture {
 protected:
  // Starts the game as `pairly --backend URL` does, on this test's private folder.
  void LaunchGame() {
    driver.reset();
    StartEngine();
    pandora = &context->pandora();
    pandora->serviceUrl = service->baseUrl();
    // No advert: the interstitial before a campaign match is not what these paths are about.
    platform::ads::AdNetwork::Current().settings.fill = 0;
    pairly::RegisterScreens(*engine, *context);
    engine->LoadScene("FirstLoading");
    Frames(2);
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
    driver->popupOpen = pairly::PopupOpenCheck(*context);
  }
  void Play(const std::string& commands) { testsupport::PlayCommands(*driver, commands); }
  void WinTheTutorial() {
    Play("tap popupTutorial/btnPlay\ntap cards[0]\ntap cards[3]\nadvance 0.5\ntap cards[1]\ntap cards[2]");
    Play("wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Home");
  }
  // Turns every pair over, as someone who knows the deal would.
  void WinTheBoard() {
    std::vector<pairly::Card*> cards;
    engine->world().ForEachElement([&](engine::Element& element) {
      auto* card = element.GetComponent<pairly::Card>();
      if (card != nullptr && element.activeInHierarchy()) cards.push_back(card);
    });
    for (pairly::Card* card : cards) {
      if (card->hasPaired) continue;
      for (pairly::Card* other : cards) {
        if (other->nameCard != card->pairNameCard) continue;
        Play("tap " + card->element()->Path() + "\ntap " + other->element()->Path() + "\nadvance 0.5");
      }
    }
  }
  bool Owns(const std::string& itemId) {
    for (const auto& item : context->store().playfabItemPlayer) {
      if (item.ItemId == itemId) return true;
    }
    return false;
  }

  std::ostringstream output;
  std::unique_ptr<engine::TerminalDriver> driver;
};

TEST_F(FirstLoadingOnlineTest, ANewAccountGetsTheDefaultsAndPlaysTheTutorial) {
  LaunchGame();
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign");
  EXPECT_TRUE(Owns("BC_DEFAULT"));
  EXPECT_TRUE(Owns("BG_DEFAULT"));
  EXPECT_TRUE(context->gaia().b_firstLoadingDone);
  const int goldBefore = context->store().playerGolds;
  WinTheTutorial();
  // The tutorial's reward is paid by the service and read back.
  EXPECT_EQ(context->store().playerGolds, goldBefore + 200);
}

TEST_F(FirstLoadingOnlineTest, AReturningPlayerLandsOnHomeWithTheServersProgress) {
  LaunchGame();
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign");
  WinTheTutorial();
  // The device copy is lost; the server still has the record uploaded after the tutorial.
  std::filesystem::remove(dataDir / "lsdp.cfg");
  LaunchGame();
  Play("wait-screen Home");
  EXPECT_TRUE(context->hestia().dataPlayer.TutorialComplete());
  EXPECT_TRUE(Owns("BC_DEFAULT"));
}

TEST_F(FirstLoadingOnlineTest, ACampaignWinIsPaidByTheServiceAndUnlocksTheNextMission) {
  LaunchGame();
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign");
  WinTheTutorial();
  const auto& store = context->store();
  const int gold = store.playerGolds;
  const int energy = store.playerEnergies;
  Play("tap btnCampaign\nwait-screen Campaign\ntap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay");
  Play("wait-screen APCampaign");
  const int pairs = context->actionPhase().selectedMission.LevelPair();
  WinTheBoard();
  Play("wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Campaign");
  EXPECT_EQ(store.playerGolds, gold + 10 * pairs);  // 10 gold a pair, through "giftGold"
  EXPECT_EQ(store.playerEnergies, energy - 1);      // "consumeEnergy" before the match
  const auto& missions = context->save().playerData.DataMissionPlayer();
  ASSERT_GE(missions.size(), 2u);
  EXPECT_FALSE(missions[1].IsLocked());
}

TEST_F(FirstLoadingOnlineTest, WithTheServiceDownTheErrorPopupOffersRetry) {
  StopService();
  LaunchGame();
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nframes 30");
  EXPECT_TRUE(context->gaia().IsPopupErrorAppear());
  RestartService();
  Play("tap btnRetry\nwait-screen APCampaign");
  EXPECT_TRUE(Owns("BC_DEFAULT"));
}

// The server's copy of the player's record, set to something odd through the service's own
// API, as another client or a faulty upload could have left it.
TEST_F(FirstLoadingOnlineTest, AnOddServerCopyNeverReplacesTheDevicesProgress) {
  LaunchGame();
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign");
  WinTheTutorial();
  const std::string progress = *context->hestia().dataPlayer.JsonData();
  const nlohmann::json oddCopies[] = {
      "{}",
      "null",
      "5",
      "not json at all",
      R"({"TutorialComplete":"yes","TimeStamp":7})",
      R"({"TutorialComplete":null,"JsonData":null})",
      R"({"TutorialComplete":true,"JsonData":null})",
      R"({"TutorialComplete":true,"JsonData":5})",
      R"({"TutorialComplete":true,"JsonData":"not progress"})",
      R"({"TutorialComplete":true,"JsonData":"{\"DataMissionPlayer\":7}"})",
      nullptr,  // no copy at all
  };
  for (const auto& odd : oddCopies) {
    SCOPED_TRACE(odd.dump());
    const std::string ticket = pandora->authenticationPandora->loginResult->SessionTicket;
    auto written = Raw().Post("/v1/player/data/update", {{"Data", {{"PLAYER_DATA", odd}}}}, ticket);
    ASSERT_TRUE(written.ok());
    ASSERT_EQ(written->status, 200) << written->body;
    LaunchGame();
    Play("wait-screen Home");
    const auto& record = context->hestia().dataPlayer;
    EXPECT_TRUE(record.TutorialComplete());
    EXPECT_EQ(record.JsonData(), progress);
    // The device's copy went up in place of the odd one.
    auto stored = Raw().Post("/v1/player/data/get", {{"Keys", {"PLAYER_DATA"}}},
                             pandora->authenticationPandora->loginResult->SessionTicket);
    ASSERT_TRUE(stored.ok());
    const auto copy = vastion::DataPlayer::FromJson(stored->Json()["Data"]["PLAYER_DATA"]["Value"].get<std::string>());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->JsonData(), progress);
  }
}

}  // namespace
}  // namespace backendtest
