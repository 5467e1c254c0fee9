// Accounts across devices, through the real screens against one service: an e-mail linked on
// one device signs in on another, which then plays with the first one's progress and balances;
// a wrong password, an address that belongs to another account, an unknown address and a game-
// services sign-in that never answers each say so and lead back, leaving both devices playable.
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

// Until the game services hand over a server auth code the operation waits; when none comes it
// says so and leads back. Where the platform does answer, the player lands home signed in.
TEST_F(AccountsOnlineTest, AGameServicesLinkNeverLeavesThePlayerOnTheLoadingScreen) {
  FirstStart();
  const std::string first = playerId;
  Play("tap btnSettings\nwait-screen Settings\ntap btnLinkGoogle\nwait-screen Loading");
  EXPECT_NE(vastion::PlatformsManager::Instance()->androidPlatform->gameServices(), nullptr);  // the SDK was set up
  Advance(12);
  if (FailureShown()) {
    Play("tap popupAccountError/btnRetry\nwait-screen Settings");
    ExpectSignedInOnTheDevice();
    Restart();  // the next start signs in as before
    EXPECT_EQ(SignedInPlayer(), first);
    return;
  }
  EXPECT_EQ(vastion::Hestia::Instance()->dataCredential.LoginMethod(), LoginMethod::GOOGLE_PLAY_GAME);
  EXPECT_TRUE(vastion::Hestia::Instance()->dataCredential.IsLogin());
}

}  // namespace
}  // namespace pairly
