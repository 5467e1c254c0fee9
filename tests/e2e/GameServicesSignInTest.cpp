// A player who signs in with their game-services account: at start the game signs that account
// in against the service's game-services identity and the backend sign-in takes its code, so
// the player gets the account's player — on a second device too, with the same progress — and
// achievements reached in play are added to the account on the service.
#include <filesystem>

#include "OnlineGame.h"
#include "Platform/GameServices/GameServicesAccount.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Platforms/PlatformsManager.h"

namespace e2e {
namespace {

class GameServicesSignInTest : public OnlineGameTest {
 protected:
  void SetUp() override {
    OnlineGameTest::SetUp();
    accountDir = dataDir.string() + "-game-services";
    secondDevice = dataDir.string() + "-second-device";
  }
  void TearDown() override {
    OnlineGameTest::TearDown();
    std::filesystem::remove_all(accountDir);
    std::filesystem::remove_all(secondDevice);
  }

  // The device's stored sign-in method is the game-services account, as the options screen
  // leaves it.
  void StoreGameServicesMethod(const std::filesystem::path& folder) {
    // Written by the running engine's Hestia into that folder, then pointed back at its own.
    vastion::Hestia& files = context->hestia();
    files.UseFolder(folder);
    files.SetDefaultCredential();
    files.dataCredential.SetLoginMethod(vastion::Enums::LoginMethod::GOOGLE_PLAY_GAME);
    ASSERT_TRUE(files.SaveDataCredential());
    files.UseFolder(engine::Application::persistentDataPath());
  }
  void OnDevice(const std::filesystem::path& folder) {
    LaunchGame(nullptr, [this, folder](pairly::GameOptions& options) {
      options.dataDir = folder.string();
      options.gameServicesDir = accountDir.string();
    });
  }
  std::map<std::string, std::int64_t> StepsOnTheService() { return GameServicesSteps(accountDir); }

  std::filesystem::path accountDir;
  std::filesystem::path secondDevice;
};

TEST_F(GameServicesSignInTest, TheAccountsPlayerAndProgressFollowItToASecondDevice) {
  StoreGameServicesMethod(dataDir);
  OnDevice(dataDir);
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign");
  auto& android = *context->platforms().androidPlatform;
  EXPECT_TRUE(android.isPlayGameLoginSuccess);
  EXPECT_TRUE(std::filesystem::exists(accountDir / platform::GameServicesAccount::FILE_NAME));
  const std::string player = context->pandora().authenticationPandora->PlayerId();
  ASSERT_FALSE(player.empty());
  EXPECT_EQ(Count("POST /v1/auth/game-services"), 1u);
  EXPECT_EQ(Count("POST /v1/auth/device"), 0u) << "the device account is not used";
  Play("tap popupTutorial/btnPlay\ntap cards[0]\ntap cards[3]\nadvance 0.5\ntap cards[1]\ntap cards[2]");
  Play("wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Home");
  // A campaign win counts one step toward each tier of its game-services achievement.
  Play("tap btnCampaign\nwait-screen Campaign\ntap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay");
  WinMatch();
  Play("wait-screen Campaign\nframes 5");
  const int gold = context->store().playerGolds;
  const auto steps = StepsOnTheService();
  for (const char* tier : {"PAIRLY-ACH2-TIER-1", "PAIRLY-ACH2-TIER-2", "PAIRLY-ACH2-TIER-3"}) {
    EXPECT_EQ(steps.count(tier) ? steps.at(tier) : 0, 1) << tier;
  }

  // Another device, signed in with the same game-services account.
  StoreGameServicesMethod(secondDevice);
  OnDevice(secondDevice);
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen Home");
  EXPECT_EQ(context->pandora().authenticationPandora->PlayerId(), player);
  EXPECT_TRUE(context->hestia().dataPlayer.TutorialComplete());
  EXPECT_EQ(context->store().playerGolds, gold);
  EXPECT_EQ(Count("POST /v1/auth/game-services"), 2u);
}

TEST_F(GameServicesSignInTest, TheOverviewOverTheGameShowsWhatTheServiceHolds) {
  StoreGameServicesMethod(dataDir);
  OnDevice(dataDir);
  PlayFirstStart();
  auto& android = *context->platforms().androidPlatform;
  android.AchievementsIncrementValue("PAIRLY-ACH6-TIER-1", 2);
  // The profile's game-services button, shown once that sign-in has succeeded.
  Play("tap btnProfile\nwait-screen Profile\ntap btnGoogleAchievements\nframes 5");
  ASSERT_TRUE(Visible("gameServicesAchievements"));
  // "Collector — tier 1" takes one purchase: the sixteenth row of eighteen.
  EXPECT_EQ(Text("rowAchievement[15]/txtAchievement"), "Collector — tier 1");
  EXPECT_EQ(Text("rowAchievement[15]/txtSteps"), "Unlocked");
  EXPECT_EQ(Text("rowAchievement[16]/txtSteps"), "0 / 5");
  // Named after the game's own six, tier by tier, so a player sees which is which.
  for (int achievement = 0; achievement < 6; ++achievement) {
    const std::string title =
        context->hermes().GetString("ACHIEVEMENTS_TITLE_ACH" + std::to_string(achievement + 1));
    for (int tier = 1; tier <= 3; ++tier) {
      EXPECT_EQ(Text("rowAchievement[" + std::to_string(achievement * 3 + tier - 1) + "]/txtAchievement"),
                title + " — tier " + std::to_string(tier));
    }
  }
  Play("tap gameServicesAchievements/btnClose\nframes 1");
  EXPECT_FALSE(Visible("gameServicesAchievements"));
}

TEST_F(GameServicesSignInTest, AnAccountTheServiceRefusesGoesOnWithTheDeviceAccountAndKeepsTheMethod) {
  // An account the identity does not know (kept from another service, say).
  std::string problem;
  ASSERT_TRUE((platform::GameServicesAccount{"GSunknown", "not-the-secret"}.Save(accountDir, problem))) << problem;
  StoreGameServicesMethod(dataDir);
  OnDevice(dataDir);
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign");
  EXPECT_FALSE(context->platforms().androidPlatform->isPlayGameLoginSuccess);
  EXPECT_EQ(Count("POST /v1/auth/game-services"), 0u);
  EXPECT_EQ(Count("POST /v1/auth/device"), 1u);
  EXPECT_EQ(context->hestia().dataCredential.LoginMethod(), vastion::Enums::LoginMethod::GOOGLE_PLAY_GAME)
      << "the next start tries the game services again";
}

}  // namespace
}  // namespace e2e
