// The start-up online, against the real service in this process: a new account is set up and
// plays the tutorial; a returning player comes back to Home with the server's copy of progress.
#include <sstream>

#include "Backend/BackendFixture.h"
#include "Engine/Headless/TerminalDriver.h"
#include "Scripts/GameApp.h"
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
    pandora = vastion::Pandora::Instance();
    pandora->serviceUrl = service->baseUrl();
    pairly::RegisterScreens(*engine);
    engine->LoadScene("FirstLoading");
    Frames(2);
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
    driver->popupOpen = pairly::IsPopupOpen;
  }
  void Play(const std::string& commands) {
    std::istringstream lines(commands);
    std::string line;
    while (std::getline(lines, line)) {
      const auto outcome = driver->RunLine(line);
      ASSERT_TRUE(outcome.ok) << line << ": " << outcome.error;
    }
  }
  void WinTheTutorial() {
    Play("tap popupTutorial/btnPlay\ntap cards[0]\ntap cards[3]\nadvance 0.5\ntap cards[1]\ntap cards[2]");
    Play("wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Home");
  }
  bool Owns(const std::string& itemId) {
    for (const auto& item : pairly::StoreManager::Instance()->playfabItemPlayer) {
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
  EXPECT_TRUE(vastion::Gaia::Instance()->b_firstLoadingDone);
  const int goldBefore = pairly::StoreManager::Instance()->playerGolds;
  WinTheTutorial();
  // The tutorial's reward is paid by the service and read back.
  EXPECT_EQ(pairly::StoreManager::Instance()->playerGolds, goldBefore + 200);
}

TEST_F(FirstLoadingOnlineTest, AReturningPlayerLandsOnHomeWithTheServersProgress) {
  LaunchGame();
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign");
  WinTheTutorial();
  // The device copy is lost; the server still has the record uploaded after the tutorial.
  std::filesystem::remove(dataDir / "lsdp.cfg");
  LaunchGame();
  Play("wait-screen Home");
  EXPECT_TRUE(vastion::Hestia::Instance()->dataPlayer.TutorialComplete());
  EXPECT_TRUE(Owns("BC_DEFAULT"));
}

TEST_F(FirstLoadingOnlineTest, WithTheServiceDownTheErrorPopupOffersRetry) {
  StopService();
  LaunchGame();
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nframes 30");
  EXPECT_TRUE(vastion::Gaia::Instance()->IsPopupErrorAppear());
  RestartService();
  Play("tap btnRetry\nwait-screen APCampaign");
  EXPECT_TRUE(Owns("BC_DEFAULT"));
}

}  // namespace
}  // namespace backendtest
