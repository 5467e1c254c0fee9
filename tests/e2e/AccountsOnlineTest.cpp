// Accounts across devices, through the real screens against one service: an e-mail linked on
// one device signs in on another, which then plays with the first one's progress and balances;
// the same for a game-services account, whose achievements follow it; a wrong password, an
// address or a game-services account that belongs to another player, an unknown address and a
// game-services account the service refuses each say so and lead back, leaving both devices
// playable. No operation puts the player on another account without first saying what becomes
// of this one and how to come back to it; a sign-in nobody uses yet is offered as a link of
// this account instead of a new, empty one.
#include <filesystem>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/InputField.h"
#include "Scripts/Layouts/Options.h"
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
    const vastion::DataCredential& credential = context->hestia().dataCredential;
    EXPECT_EQ(credential.LoginMethod(), LoginMethod::SKIP_LOGIN);
    EXPECT_FALSE(credential.IsLogin());
    ReadTheAccountPanel();
    EXPECT_EQ(Text("txtAccount"), Localized("SETTINGS_ACCOUNT_ON_DEVICE"));
    EXPECT_EQ(Text("btnLinkEmail"), Localized("SETTINGS_BTN_LINK_EMAIL"));
  }
  // On the options screen: waits until it has read the account's sign-ins from the service.
  void ReadTheAccountPanel() {
    ASSERT_TRUE(FramesUntil([this] {
      const auto* options = engine->world().FindComponent<Options>();
      return options != nullptr && options->AccountRead();
    }));
  }
  bool CanPress(const std::string& button) {
    const auto* found = Find(button) != nullptr ? Find(button)->GetComponent<engine::Button>() : nullptr;
    return found != nullptr && found->interactable && Visible(button);
  }
  // The question before or instead of an account operation: it says every part of `what`.
  void ExpectQuestion(const std::vector<std::string>& what) {
    ASSERT_TRUE(FramesUntil([this] { return Visible("popupAccountSwitch"); }, 60 * 30)) << "no question asked";
    const std::string said = Text("popupAccountSwitch/txtQuestion");
    for (const std::string& part : what) EXPECT_NE(said.find(part), std::string::npos) << said << "\nlacks: " << part;
  }
  std::string Balances() const {
    const StoreManager& store = context->store();
    return Localized("ACCOUNT_SWITCH_LEAVES", std::to_string(store.playerGolds), std::to_string(store.playerEnergies));
  }
  // From home, Settings → the game-services account button `button` ("btnLinkGoogle" or
  // "btnLoginGoogle"), which hands over to the loading screen; a sign-in, which may switch
  // accounts, once the player has said yes to what it does.
  void StartGameServicesOperation(const std::string& button) {
    Play("tap btnSettings\nwait-screen Settings\ntap " + button + "\nframes 1");
    if (button == "btnLoginGoogle") {
      ExpectQuestion({Localized("ACCOUNT_SWITCH_TO_GOOGLE"), Balances()});
      Play("tap popupAccountSwitch/btnGo");
    }
    Play("wait-screen Loading");
  }
  // Signed in with the game-services account, and the options screen says so; back home after.
  void ExpectGameServicesConnected() {
    const vastion::DataCredential& credential = context->hestia().dataCredential;
    EXPECT_EQ(credential.LoginMethod(), LoginMethod::GOOGLE_PLAY_GAME);
    EXPECT_TRUE(credential.IsLogin());
    Play("tap btnSettings\nwait-screen Settings");
    ReadTheAccountPanel();
    EXPECT_EQ(Text("txtLinkGoogle"), Localized("SETTINGS_ACCOUNT_GOOGLE_LINKED"));
    EXPECT_EQ(Text("txtLinkEmail"), Localized("SETTINGS_ACCOUNT_EMAIL_NONE"));
    // Linked already: neither linked again nor signed in with, which would change nothing.
    EXPECT_FALSE(CanPress("btnLinkGoogle"));
    EXPECT_FALSE(CanPress("btnLoginGoogle"));
    EXPECT_TRUE(CanPress("btnLinkEmail"));
    EXPECT_TRUE(CanPress("btnLoginEmail"));
    EXPECT_EQ(Text("btnLinkGoogle"), Localized("SETTINGS_BTN_LINK_GOOGLE"));
    EXPECT_EQ(Text("btnLoginGoogle"), Localized("SETTINGS_BTN_LOGIN_GOOGLE"));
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
  std::string SignedInPlayer() const { return context->pandora().authenticationPandora->PlayerId(); }
  std::string Localized(const char* key) const { return context->hermes().GetString(key); }
  std::string Localized(const char* key, const std::string& value) const {
    return context->hermes().GetString(key, value);
  }
  std::string Localized(const char* key, const std::string& first, const std::string& second) const {
    return context->hermes().GetString(key, first, second);
  }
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
  const std::int32_t gold = context->store().playerGolds;
  const std::int32_t energy = context->store().playerEnergies;
  EXPECT_GE(gold, 200 + 20 + 1000);
  EXPECT_EQ(Text("balanceBar/txtGold"), std::to_string(gold));
  Play("tap btnSettings\nwait-screen Settings");
  ReadTheAccountPanel();
  EXPECT_EQ(Text("txtLinkEmail"), Localized("SETTINGS_ACCOUNT_EMAIL_LINKED", Email));
  EXPECT_FALSE(CanPress("btnLinkEmail"));  // one e-mail per account
  EXPECT_EQ(Text("btnLinkEmail"), Localized("SETTINGS_BTN_LINK_EMAIL"));

  LaunchOtherDevice("device-b");
  PlayFirstStart();
  const std::string second = playerId;
  ASSERT_NE(second, first);
  Play("tap btnSettings\nwait-screen Settings");
  ReadTheAccountPanel();
  // Before the switch the form says what becomes of this device's account and how to return.
  Play("tap btnLoginEmail\nframes 1");
  const std::string notice = Text("popupLogin/txtImportant");
  for (const std::string& part : {Localized("ACCOUNT_SWITCH_TO_EMAIL"), Balances(), Localized("ACCOUNT_SWITCH_BACK_DEVICE")}) {
    EXPECT_NE(notice.find(part), std::string::npos) << notice << "\nlacks: " << part;
  }
  Play("tap popupLogin/btnClose\nframes 1");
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
  const vastion::DataCredential& credential = context->hestia().dataCredential;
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
  // Nobody uses the address: the player is offered to link it to this account instead, and
  // saying no leaves everything as it was.
  SendEmailForm("btnLoginEmail", "nobody@example.org", Password);
  ExpectQuestion({Localized("ACCOUNT_NO_EMAIL_ACCOUNT", "nobody@example.org")});
  EXPECT_EQ(Text("popupAccountSwitch/btnGo"), Localized("SETTINGS_BTN_LINK_EMAIL"));
  Play("tap popupAccountSwitch/btnCancel\nwait-screen Settings");
  ExpectSignedInOnTheDevice();
  EXPECT_EQ(SignedInPlayer(), second);
  EXPECT_EQ(Text("txtLinkEmail"), Localized("SETTINGS_ACCOUNT_EMAIL_NONE"));
  // The address is the first device's account's: linking it here offers to sign in to that
  // account instead, saying what happens to this one; with another password that fails.
  SendEmailForm("btnLinkEmail", Email, "my own password");
  ExpectQuestion({Localized("ACCOUNT_EMAIL_TAKEN", Email), Balances(), Localized("ACCOUNT_SWITCH_BACK_DEVICE")});
  EXPECT_EQ(Text("popupAccountSwitch/btnGo"), Localized("SETTINGS_BTN_LOGIN_EMAIL"));
  Play("tap popupAccountSwitch/btnGo");
  ExpectFailureAndGoBack({Localized("ACCOUNT_LOGIN_FAILED"), "password is not right"});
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
  EXPECT_EQ(context->hestia().dataCredential.LoginMethod(), LoginMethod::EMAIL_AND_PASSWORD);
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_FALSE(Visible("UIlevel1/imgDone"));  // the second device's win stayed with its account
}

// The game services answer: the link lands home signed in, on the same player, and the next
// start signs in with the game-services account.
TEST_F(AccountsOnlineTest, AGameServicesLinkNeverLeavesThePlayerOnTheLoadingScreen) {
  FirstStart();
  const std::string first = playerId;
  StartGameServicesOperation("btnLinkGoogle");
  EXPECT_NE(context->platforms().androidPlatform->gameServices(), nullptr);  // the SDK was set up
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
  const std::int32_t gold = context->store().playerGolds;
  const std::int32_t energy = context->store().playerEnergies;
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
  const std::int32_t goldAfter = context->store().playerGolds;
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
  const vastion::AndroidPlatform& android = *context->platforms().androidPlatform;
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

// A player with a full wallet signs in with game services that no player uses yet: asked
// first what that does to this account, then offered to link it instead of getting a new,
// empty account; no, and the wallet is untouched; yes, and it keeps the same player and gold.
TEST_F(AccountsOnlineTest, GameServicesNobodyUsesYetAreOfferedAsALinkThatKeepsTheWallet) {
  FirstStart();
  const std::string first = playerId;
  ChangeBalance("GD", 4720);
  Restart();  // with the balances the service holds now
  Play("tap btnSettings\nwait-screen Settings");
  ReadTheAccountPanel();
  const std::string gold = std::to_string(context->store().playerGolds);
  Play("tap btnLoginGoogle\nframes 1");
  ExpectQuestion({Localized("ACCOUNT_SWITCH_TO_GOOGLE"), Balances(), Localized("ACCOUNT_SWITCH_BACK_DEVICE")});
  EXPECT_NE(Text("popupAccountSwitch/txtQuestion").find(gold), std::string::npos);
  Play("tap popupAccountSwitch/btnCancel\nframes 2");
  EXPECT_EQ(engine->activeScene(), "Settings");
  EXPECT_EQ(Count("POST /v1/auth/game-services"), 0u);

  for (const char* answer : {"btnCancel", "btnGo"}) {
    SCOPED_TRACE(answer);
    Play("tap btnLoginGoogle\nframes 1\ntap popupAccountSwitch/btnGo\nwait-screen Loading");
    ExpectQuestion({Localized("ACCOUNT_NO_GOOGLE_ACCOUNT")});
    EXPECT_EQ(Text("popupAccountSwitch/btnGo"), Localized("SETTINGS_BTN_LINK_GOOGLE"));
    Play(std::string("tap popupAccountSwitch/") + answer);
    if (std::string(answer) == "btnCancel") {
      Play("wait-screen Settings");
      ExpectSignedInOnTheDevice();
      EXPECT_EQ(Text("txtLinkGoogle"), Localized("SETTINGS_ACCOUNT_GOOGLE_NONE"));
    } else {
      ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
      EXPECT_EQ(Text("balanceBar/txtGold"), gold);
    }
    EXPECT_EQ(SignedInPlayer(), first);
    EXPECT_EQ(ServiceBalance("GD"), std::stoi(gold));
  }
  ExpectGameServicesConnected();
  Restart();  // the next start signs in with the game services, to the same player
  EXPECT_EQ(SignedInPlayer(), first);
  EXPECT_EQ(Text("balanceBar/txtGold"), gold);
}

// A device's own account, left for another one by an e-mail sign-in, is one tap (and one
// question) away: "Use this device's account" brings it back with its wallet and progress,
// and the next start stays on it. An address nobody uses, linked when offered, keeps the
// player on their own account.
TEST_F(AccountsOnlineTest, TheDeviceAccountLeftBehindCanBeSignedBackInto) {
  FirstStart();
  Play("tap btnSettings\nwait-screen Settings");
  SendEmailForm("btnLinkEmail", Email, Password);
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  const std::string emailPlayer = playerId;

  LaunchOtherDevice("device-b");
  PlayFirstStart();
  const std::string own = playerId;
  WinTheFirstMission();
  ChangeBalance("GD", 300);
  LaunchOtherDevice("device-b");  // with the balances the service holds now
  Play("wait-screen Home");
  const std::string ownGold = std::to_string(context->store().playerGolds);
  Play("tap btnSettings\nwait-screen Settings");
  ReadTheAccountPanel();
  EXPECT_FALSE(Visible("btnLoginDevice"));  // on it already
  SendEmailForm("btnLoginEmail", Email, Password);
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  ASSERT_EQ(SignedInPlayer(), emailPlayer);

  Play("tap btnSettings\nwait-screen Settings");
  ReadTheAccountPanel();
  EXPECT_EQ(Text("txtAccount"), Localized("SETTINGS_ACCOUNT_ON_EMAIL", Email));
  ASSERT_TRUE(Visible("btnLoginDevice"));
  EXPECT_EQ(Text("btnLoginDevice"), Localized("SETTINGS_BTN_LOGIN_DEVICE"));
  Play("tap btnLoginDevice\nframes 1");
  // The e-mail account played now is reached again with its address.
  ExpectQuestion({Localized("ACCOUNT_SWITCH_TO_DEVICE"), Balances(), Localized("ACCOUNT_SWITCH_BACK_EMAIL", Email)});
  Play("tap popupAccountSwitch/btnGo\nwait-screen Loading");
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  EXPECT_EQ(SignedInPlayer(), own);
  EXPECT_EQ(Text("balanceBar/txtGold"), ownGold);
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_TRUE(Visible("UIlevel1/imgDone"));
  Play("back\nwait-screen Home");

  LaunchOtherDevice("device-b");
  Play("wait-screen Home");
  EXPECT_EQ(SignedInPlayer(), own);
  EXPECT_EQ(context->hestia().dataCredential.LoginMethod(), LoginMethod::SKIP_LOGIN);

  // An address nobody uses, linked here when offered: the same player, now reached by it.
  Play("tap btnSettings\nwait-screen Settings");
  SendEmailForm("btnLoginEmail", "bea@example.net", Password);
  ExpectQuestion({Localized("ACCOUNT_NO_EMAIL_ACCOUNT", "bea@example.net")});
  Play("tap popupAccountSwitch/btnGo");
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  EXPECT_EQ(SignedInPlayer(), own);
  EXPECT_EQ(Text("balanceBar/txtGold"), ownGold);
  Play("tap btnSettings\nwait-screen Settings");
  ReadTheAccountPanel();
  EXPECT_EQ(Text("txtLinkEmail"), Localized("SETTINGS_ACCOUNT_EMAIL_LINKED", "bea@example.net"));
}

// Playing on an e-mail account, a refused operation leaves that account's sign-in in place: the
// next start comes back to it, not to the device's own account.
TEST_F(AccountsOnlineTest, ARefusedOperationOnAnEmailAccountKeepsItsSignInForTheNextStart) {
  FirstStart();
  Play("tap btnSettings\nwait-screen Settings");
  SendEmailForm("btnLinkEmail", Email, Password);
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  const std::string emailPlayer = playerId;
  LaunchOtherDevice("device-b");
  PlayFirstStart();
  Play("tap btnSettings\nwait-screen Settings");
  SendEmailForm("btnLoginEmail", Email, Password);
  ASSERT_FALSE(FailureShown()) << Text("popupAccountError/txtDesc");
  ASSERT_EQ(SignedInPlayer(), emailPlayer);

  Play("tap btnSettings\nwait-screen Settings");
  SendEmailForm("btnLoginEmail", Email, "wrong password");
  ASSERT_TRUE(FailureShown());
  Play("tap popupAccountError/btnRetry\nwait-screen Settings");
  EXPECT_EQ(SignedInPlayer(), emailPlayer);
  const vastion::DataCredential& credential = context->hestia().dataCredential;
  EXPECT_EQ(credential.LoginMethod(), LoginMethod::EMAIL_AND_PASSWORD);
  EXPECT_EQ(credential.Password(), Password);
  LaunchOtherDevice("device-b");
  Play("wait-screen Home");
  EXPECT_EQ(SignedInPlayer(), emailPlayer);
}

// The e-mail forms refuse what cannot work and say why beside the field, sending nothing.
TEST_F(AccountsOnlineTest, TheEmailFormsSayWhatIsWrongBesideTheField) {
  struct Case {
    const char* email;
    const char* password;
    const char* emailProblem;     // none: the field is right
    const char* passwordProblem;
  };
  const Case cases[] = {
      {"", "", "POPUP_LOGIN_EMAIL_EMPTY", "POPUP_LOGIN_PASS_EMPTY"},
      {"abc", "correct horse", "POPUP_LOGIN_EMAIL_WRONG", nullptr},
      {"ada@example.io", "correct horse", "POPUP_LOGIN_EMAIL_WRONG", nullptr},
      {"ada@example.com", "12345", nullptr, "POPUP_LOGIN_PASS_SHORT"},
  };
  FirstStart();
  Play("tap btnSettings\nwait-screen Settings");
  const std::size_t signInsBefore = Count("POST /v1/auth/email");
  for (const char* button : {"btnLinkEmail", "btnLoginEmail"}) {
    const std::string popup = std::string(button) == "btnLinkEmail" ? "popupLinked" : "popupLogin";
    Play(std::string("tap ") + button + "\nframes 1");
    for (const Case& c : cases) {
      SCOPED_TRACE(popup + ": '" + c.email + "' / '" + c.password + "'");
      // As typed, an empty field included.
      Find(popup + "/inputEmail")->GetComponent<engine::InputField>()->SetText(c.email);
      Find(popup + "/inputPass")->GetComponent<engine::InputField>()->SetText(c.password);
      Play("tap " + popup + "/btnLink\nframes 2");
      EXPECT_EQ(engine->activeScene(), "Settings");
      EXPECT_TRUE(Visible(popup));
      EXPECT_EQ(Text(popup + "/txtEmailError"), c.emailProblem ? Localized(c.emailProblem) : "");
      EXPECT_EQ(Text(popup + "/txtPassError"), c.passwordProblem ? Localized(c.passwordProblem) : "");
    }
    Play("tap " + popup + "/btnClose\nframes 1");
  }
  EXPECT_EQ(Count("POST /v1/auth/email"), signInsBefore);
  EXPECT_EQ(Count("POST /v1/account/add-username-password"), 0u);
}

}  // namespace
}  // namespace pairly
