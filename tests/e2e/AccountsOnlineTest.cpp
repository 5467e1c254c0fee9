// Accounts across devices, through the real screens against one service: an e-mail linked on
// one device signs in on another, which then plays with the first one's progress and balances;
// the same for a game-services account, whose achievements follow it; a wrong password, an
// address or a game-services account that belongs to another player, an unknown address and a
// game-services account the service refuses each say so and lead back, leaving both devices
// playable.
#include <filesystem>

#include "Engine/Ui/Button.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Platforms/PlatformsManager.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

using vastion::Enums::LoginMethod;

constexpr const char* Email = "ada@example.com";
constexpr const char* Password = "correct horse";

class AccountsOnlineTest : public e2e::OnlineGameTest {
 protected:
  // Fills in the e-mail form behind `button` ("btnLinkEmail" or "btnLoginEmail") and sends it.
  void SendEmailForm(const char* button, const std::string& email, const std::string& password) {
    const std::string popup = std::string(button) == "btnLinkEmail" ? "popupLinked" : "popupLogin";
    Play(std::string("tap ") + button + "\nframes 1");
    Play("type " + popup + "/inputEmail " + email + "\ntype " + popup + "/inputPass " + password);
    Play("tap " + popup + "/btnLink\nwait-screen Loading");
  }
  // The account operation ends on home, or on the loading screen's failure popup.
  bool FailureShown() {
    const bool settled = FramesUntil([this] { return Visible("popupAccountError") || engine->activeScene() == "Home"; },
                                     60 * 30);
    EXPECT_TRUE(settled) << "the account operation neither ended nor said why";
    Frames(2);  // the screen shown fills itself in
    return Visible("popupAccountError");
  }
  // The failure popup says `what`, then its button leads back to the options screen.
  void ExpectFailureAndGoBack(const std::vector<std::string>& what) {
    ASSERT_TRUE(FailureShown());
    const std::string said = Text("popupAccountError/txtDesc");
    for (const std::string& part : what) EXPECT_NE(said.find(part), std::string::npos) << said << "\nlacks: " << part;
    Play("tap popupAccountError/btnRetry\nwait-screen Settings");
    ExpectSignedInOnTheDevice();
  }
  void ExpectSignedInOnTheDevice() {
    const vastion::DataCredential& credential = vastion::Hestia::Instance()->dataCredential;
    EXPECT_EQ(credential.LoginMethod(), LoginMethod::SKIP_LOGIN);
    EXPECT_FALSE(credential.IsLogin());
    EXPECT_EQ(Text("btnLinkEmail"), Localized("SETTINGS_BTN_DISCONNECT"));
  }
  // From home, Settings → the game-services account button `button` ("btnLinkGoogle" or
  // "btnLoginGoogle"), which hands over to the loading screen.
  void StartGameServicesOperation(const std::string& button) {
    Play("tap btnSettings\nwait-screen Settings\ntap " + button + "\nwait-screen Loading");
  }
  // Signed in with the game-services account, and the options screen says so; back home after.
  void ExpectGameServicesConnected() {
    const vastion::DataCredential& credential = vastion::Hestia::Instance()->dataCredential;
    EXPECT_EQ(credential.LoginMethod(), LoginMethod::GOOGLE_PLAY_GAME);
    EXPECT_TRUE(credential.IsLogin());
    Play("tap btnSettings\nwait-screen Settings");
    EXPECT_EQ(Text("btnLinkGoogle"), Localized("SETTINGS_BTN_CONNECT"));
    EXPECT_EQ(Text("btnLoginGoogle"), Localized("SETTINGS_BTN_CONNECT"));
    EXPECT_EQ(Text("btnLinkEmail"), Localized("SETTINGS_BTN_DISCONNECT"));
    EXPECT_EQ(Text("btnLoginEmail"), Localized("SETTINGS_BTN_DISCONNECT"));
    Play("back\nwait-screen Home");
  }
  // Each tier of the campaign-wins achievement holds `wins` steps on the game-services account
  // kept in `account`.
  void ExpectCampaignStepsOnTheService(const std::filesystem::path& account, std::int64_t wins) {
    Frames(5);  // the increments are on their way
    const auto steps = GameServicesSteps(account);
    for (const char* tier : {"PAIRLY-ACH2-TIER-1", "PAIRLY-ACH2-TIER-2", "PAIRLY-ACH2-TIER-3"}) {
      EXPECT_EQ(steps.count(tier) ? steps.at(tier) : 0, wins) << tier;
    }
  }
  std::string SignedInPlayer() const { return vastion::Pandora::Instance()->authenticationPandora->PlayerId(); }
  static std::string Localized(const char* key) { return vastion::Hermes::Instance()->GetString(key); }
  // The first campaign mission, won.
  void WinTheFirstMission() {
    Play("tap btnCampaign\nwait-screen Campaign\ntap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay");
    WinMatch();
    Play("wait-screen Campaign\nback\nwait-screen Home");
  }
};

TEST_F(AccountsOnlineTest, AnEmailLinkedOnOneDeviceSignsInOnAnotherWithItsProgressAndBalances) {
  FirstStart();
  const std::string first = playerId;
  WinTheFirstMission();
  ChangeBalance("GD", 1000);  // balances of its own, apart from any new player's
  Play("tap btnSettings\nwait-screen Settings");
  SendEmailForm("btnLinkEmail", Email, Password);
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  EXPECT_EQ(SignedInPlayer(), first);  // linking keeps the account
  const std::int32_t gold = StoreManager::Instance()->playerGolds;
  const std::int32_t energy = StoreManager::Instance()->playerEnergies;
  EXPECT_GE(gold, 200 + 20 + 1000);
  EXPECT_EQ(Text("balanceBar/txtGold"), std::to_string(gold));
  Play("tap btnSettings\nwait-screen Settings");
  EXPECT_EQ(Text("btnLinkEmail"), Localized("SETTINGS_BTN_CONNECT"));

  LaunchOtherDevice("device-b");
  PlayFirstStart();
  const std::string second = playerId;
  ASSERT_NE(second, first);
  Play("tap btnSettings\nwait-screen Settings");
  SendEmailForm("btnLoginEmail", Email, Password);
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  EXPECT_EQ(SignedInPlayer(), first);
  EXPECT_EQ(Text("balanceBar/txtGold"), std::to_string(gold));
  EXPECT_EQ(Text("balanceBar/txtEnergy"), std::to_string(energy));
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_TRUE(Visible("UIlevel1/imgDone"));  // the first device's win

  LaunchOtherDevice("device-b");  // the second device starts again: still the first's account
  Play("wait-screen Home");
  EXPECT_EQ(SignedInPlayer(), first);
  EXPECT_EQ(Text("balanceBar/txtGold"), std::to_string(gold));
  const vastion::DataCredential& credential = vastion::Hestia::Instance()->dataCredential;
  EXPECT_EQ(credential.LoginMethod(), LoginMethod::EMAIL_AND_PASSWORD);
  EXPECT_TRUE(credential.IsLogin());
}

// The game goes to the background and comes back in every frame of a sign-in to another
// account: no upload on pause may put this device's record over that account's progress, in
// the service or on either device.
TEST_F(AccountsOnlineTest, PausesDuringASignInToAnotherAccountLeaveThatAccountsProgress) {
  FirstStart();
  const std::string first = playerId;
  WinTheFirstMission();
  Play("tap btnSettings\nwait-screen Settings");
  SendEmailForm("btnLinkEmail", Email, Password);
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");

  LaunchOtherDevice("device-b");
  PlayFirstStart();
  Play("tap btnSettings\nwait-screen Settings");
  SendEmailForm("btnLoginEmail", Email, Password);
  bool focus = false;
  ASSERT_TRUE(FramesUntil(
      [&] {
        focus = !focus;  // a pause and a loss of focus by turns
        if (focus) {
          engine->NotifyFocus(false);
          engine->NotifyFocus(true);
        } else {
          engine->NotifyPause(true);
          engine->NotifyPause(false);
        }
        return engine->activeScene() == "Home" || Visible("popupAccountError");
      },
      60 * 30));
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  EXPECT_EQ(SignedInPlayer(), first);
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_TRUE(Visible("UIlevel1/imgDone"));

  Restart();  // the first device takes the account's record from the service
  EXPECT_EQ(SignedInPlayer(), first);
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_TRUE(Visible("UIlevel1/imgDone"));
}

TEST_F(AccountsOnlineTest, RefusedAccountOperationsSayWhyAndLeaveBothDevicesPlayable) {
  FirstStart();
  const std::string first = playerId;
  Play("tap btnSettings\nwait-screen Settings");
  SendEmailForm("btnLinkEmail", Email, Password);
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");

  LaunchOtherDevice("device-b");
  PlayFirstStart();
  const std::string second = playerId;
  Play("tap btnSettings\nwait-screen Settings");
  SendEmailForm("btnLoginEmail", "nobody@example.org", Password);
  ExpectFailureAndGoBack({Localized("ACCOUNT_LOGIN_FAILED"), Localized("ACCOUNT_EMAIL_UNKNOWN")});
  EXPECT_EQ(SignedInPlayer(), second);
  // The address is the first device's account's: linking it here with another password fails.
  SendEmailForm("btnLinkEmail", Email, "my own password");
  ExpectFailureAndGoBack({Localized("ACCOUNT_LINK_FAILED"), "password is not right"});
  EXPECT_EQ(SignedInPlayer(), second);
  // Last, so that the start below would meet a stored wrong password if one were kept.
  SendEmailForm("btnLoginEmail", Email, "wrong password");
  ExpectFailureAndGoBack({Localized("ACCOUNT_LOGIN_FAILED"), "password is not right"});
  EXPECT_EQ(SignedInPlayer(), second);

  // Still this device's own game: back home, a match, and a start again on its own account.
  Play("back\nwait-screen Home");
  WinTheFirstMission();
  LaunchOtherDevice("device-b");
  Play("wait-screen Home");
  EXPECT_EQ(SignedInPlayer(), second);
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_TRUE(Visible("UIlevel1/imgDone"));

  // The first device is untouched.
  Restart();
  EXPECT_EQ(SignedInPlayer(), first);
  EXPECT_EQ(vastion::Hestia::Instance()->dataCredential.LoginMethod(), LoginMethod::EMAIL_AND_PASSWORD);
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_FALSE(Visible("UIlevel1/imgDone"));  // the second device's win stayed with its account
}

// The game services answer: the link lands home signed in, on the same player, and the next
// start signs in with the game-services account.
TEST_F(AccountsOnlineTest, AGameServicesLinkNeverLeavesThePlayerOnTheLoadingScreen) {
  FirstStart();
  const std::string first = playerId;
  StartGameServicesOperation("btnLinkGoogle");
  EXPECT_NE(vastion::PlatformsManager::Instance()->androidPlatform->gameServices(), nullptr);  // the SDK was set up
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_EQ(SignedInPlayer(), first);  // linking keeps the account
  ExpectGameServicesConnected();

  Restart();
  EXPECT_EQ(SignedInPlayer(), first);
  EXPECT_EQ(Count("POST /v1/auth/game-services"), 1u);
  ExpectGameServicesConnected();
}

TEST_F(AccountsOnlineTest, AGameServicesAccountLinkedOnOneDeviceSignsInOnAnotherWithItsPlayerAndAchievements) {
  FirstStart();
  const std::string first = playerId;
  WinTheFirstMission();
  ChangeBalance("GD", 1000);
  StartGameServicesOperation("btnLinkGoogle");
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  const std::filesystem::path account = GameServicesFolder(dataDir);
  // A campaign win counts a step toward each tier of its game-services achievement, on the
  // account now signed in.
  WinTheFirstMission();
  ExpectCampaignStepsOnTheService(account, 1);
  const std::int32_t gold = StoreManager::Instance()->playerGolds;
  const std::int32_t energy = StoreManager::Instance()->playerEnergies;
  EXPECT_GE(gold, 200 + 2 * 20 + 1000);

  // Another device, its own player first, then the same game-services account.
  LaunchOtherDevice("device-b", nullptr, account);
  PlayFirstStart();
  ASSERT_NE(playerId, first);
  StartGameServicesOperation("btnLoginGoogle");
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  EXPECT_EQ(SignedInPlayer(), first);
  EXPECT_EQ(Text("balanceBar/txtGold"), std::to_string(gold));
  EXPECT_EQ(Text("balanceBar/txtEnergy"), std::to_string(energy));
  ExpectGameServicesConnected();
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_TRUE(Visible("UIlevel1/imgDone"));  // the first device's win
  Play("back\nwait-screen Home");
  WinTheFirstMission();
  ExpectCampaignStepsOnTheService(account, 2);  // this device's win, on the same account
  const std::int32_t goldAfter = StoreManager::Instance()->playerGolds;
  EXPECT_EQ(goldAfter, gold + 20);

  LaunchOtherDevice("device-b", nullptr, account);  // started again: still the first's player
  Play("wait-screen Home");
  EXPECT_EQ(SignedInPlayer(), first);
  EXPECT_EQ(Text("balanceBar/txtGold"), std::to_string(goldAfter));
  ExpectGameServicesConnected();
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_TRUE(Visible("UIlevel1/imgDone"));
}

// A game-services account linked to another player, or one the game services refuse: the
// loading screen says so and leads back to the options screen; this device stays on its own
// player, and the device that owns the account is untouched.
TEST_F(AccountsOnlineTest, AGameServicesAccountThatCannotBeUsedSaysWhyAndLeavesBothDevicesPlayable) {
  FirstStart();
  const std::string first = playerId;
  StartGameServicesOperation("btnLinkGoogle");
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  const std::filesystem::path account = GameServicesFolder(dataDir);

  LaunchOtherDevice("device-b", nullptr, account);
  PlayFirstStart();
  const std::string second = playerId;
  StartGameServicesOperation("btnLinkGoogle");
  ExpectFailureAndGoBack(
      {Localized("ACCOUNT_LINK_FAILED"), "This game-services account is already linked to another player."});
  EXPECT_EQ(SignedInPlayer(), second);
  Play("back\nwait-screen Home");
  WinTheFirstMission();
  LaunchOtherDevice("device-b", nullptr, account);
  Play("wait-screen Home");
  EXPECT_EQ(SignedInPlayer(), second);
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_TRUE(Visible("UIlevel1/imgDone"));

  // A device whose game-services account the service does not know (kept from another one).
  const std::filesystem::path unknown = dataDir.string() + "-device-c/kept-game-services";
  LaunchOtherDevice("device-c", nullptr, unknown);
  PlayFirstStart();
  std::string problem;
  ASSERT_TRUE((platform::GameServicesAccount{"GSunknown", "not-the-secret"}.Save(unknown, problem))) << problem;
  const std::string third = playerId;
  const vastion::AndroidPlatform& android = *vastion::PlatformsManager::Instance()->androidPlatform;
  for (const char* button : {"btnLinkGoogle", "btnLoginGoogle"}) {
    StartGameServicesOperation(button);
    // Once the game services have refused, no code will come: the screen says so after its
    // first pause rather than waiting on for one.
    ASSERT_TRUE(FramesUntil([&android] { return android.playGameSignInEnded; })) << button;
    Advance(1);
    Frames(2);
    EXPECT_TRUE(Visible("popupAccountError")) << button << ": still waiting for a code";
    const char* failed = std::string(button) == "btnLinkGoogle" ? "ACCOUNT_LINK_FAILED" : "ACCOUNT_LOGIN_FAILED";
    ExpectFailureAndGoBack({Localized(failed), Localized("ACCOUNT_GAME_SERVICES_NO_ANSWER")});
    EXPECT_EQ(SignedInPlayer(), third) << button;
    Play("back\nwait-screen Home");
  }

  // The device that owns the account is untouched.
  Restart();
  EXPECT_EQ(SignedInPlayer(), first);
  ExpectGameServicesConnected();
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_FALSE(Visible("UIlevel1/imgDone"));  // the second device's win stayed with its player
}

}  // namespace
}  // namespace pairly
