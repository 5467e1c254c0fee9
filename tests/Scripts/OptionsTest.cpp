// The options screen and its popups on the headless engine: what each control stores, the
// account buttons' captions and the question before a switch, the e-mail form's check, and the
// language switch that changes every text on the screen at once.
#include "Scripts/Layouts/Options.h"

#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Toggle.h"
#include "Scripts/MenuFixture.h"
#include "Scripts/Popups/PopupLanguage.h"
#include "Scripts/Popups/PopupLogin.h"
#include "Scripts/SharedData.h"

namespace pairly {
namespace {

using vastion::Enums::Language;
using vastion::Enums::LoginMethod;

class OptionsTest : public MenuFixture {
 protected:
  void OpenSettings(bool offline = false) {
    SetUpGame({.offline = offline});
    Open("Home");
    Play("tap btnSettings\nframes 2");
    ASSERT_EQ(engine->activeScene(), "Settings");
  }
  vastion::Hestia& Hestia() { return context->hestia(); }
  // What the settings file holds, as the next start reads it.
  vastion::DataSettings SavedSettings() {
    vastion::Hestia& hestia = Hestia();
    const vastion::DataSettings inMemory = hestia.dataSettings;
    hestia.LoadDataSetting();
    const vastion::DataSettings saved = hestia.dataSettings;
    hestia.dataSettings = inMemory;
    return saved;
  }
};

struct EmailCase {
  const char* email;
  bool accepted;
};

TEST(PopupLoginEmail, TakesANameAnAtADomainAndOneOfFourEndings) {
  // The accepted endings are .com, .net, .org and .gov, in either case. The refused rows each
  // break one rule: another ending, a space inside or at either end, a second at sign, no name, no
  // domain before the ending, or letters after it, as in .comx.
  const EmailCase cases[] = {
      {"player@example.com", true},   {"player@example.COM", true},  {"Player.One@mail.example.net", true},
      {"a@b.org", true},              {"a@b.gov", true},             {"player@example.io", false},
      {"play er@example.com", false}, {"player@ex@ample.com", false}, {"@example.com", false},
      {"player@.com", false},         {" player@example.com", false}, {"player@example.com ", false},
      {"player@example.comx", false}, {"", false},
  };
  for (const EmailCase& c : cases) EXPECT_EQ(PopupLogin::IsAcceptedEmail(c.email), c.accepted) << c.email;
}

TEST_F(OptionsTest, OpensFromHomeShowsTheStoredSettingsAndGoesBack) {
  SetUpGame({});
  // Only the music volume and the notifications are changed, and before the screen opens. The
  // sound volume stays at 1, so a slider bound to the wrong value would show up below.
  Hestia().dataSettings.SetVolumeMusic(0.25f);
  Hestia().dataSettings.SetEnablePushNotifications(false);
  Open("Home");
  Play("tap btnSettings\nframes 2");
  ASSERT_EQ(engine->activeScene(), "Settings");
  EXPECT_FLOAT_EQ(Component<engine::Slider>("sliderVolMusic")->value(), 0.25f);
  EXPECT_FLOAT_EQ(Component<engine::Slider>("sliderVolSfx")->value(), 1.0f);
  EXPECT_FALSE(Component<engine::Toggle>("toggleOffline")->isOn());
  EXPECT_FALSE(Component<engine::Toggle>("toggleNotifications")->isOn());
  EXPECT_FALSE(Shown("panelEmail"));
  EXPECT_FALSE(Shown("btnCheats"));  // not a cheat build
  EXPECT_FALSE(Shown("popupLanguage"));
  EXPECT_FALSE(Shown("popupLinked"));
  EXPECT_FALSE(Shown("popupLogin"));
  EXPECT_EQ(TextOf("txtMusic"), Localized("SETTINGS_MUSIC_VOL"));
  EXPECT_EQ(TextOf("toggleOffline/Label"), Localized("SETTINGS_OFFLINE_MODE"));
  EXPECT_EQ(TextOf("btnLanguage"), Localized("SETTINGS_BTN_LANGUAGE"));
  // The about and support screens lead on once they are in the build.
  EXPECT_EQ(Component<engine::Button>("btnAbout")->interactable, engine->screens().Has("About"));
  EXPECT_EQ(Component<engine::Button>("btnSupport")->interactable, engine->screens().Has("Support"));
  Play("tap btnBack\nframes 2");
  EXPECT_EQ(engine->activeScene(), "Home");
}

TEST_F(OptionsTest, EveryChangeIsSavedAtOnce) {
  OpenSettings();
  // The two volumes differ on purpose: if the sliders stored into each other's setting, 0.3 and
  // 0.6 would come back swapped. Nothing here leaves the screen or presses a save button before
  // the file is read.
  Play("slide sliderVolMusic 0.3\nslide sliderVolSfx 0.6\ntap toggleNotifications\nframes 1");
  const vastion::DataSettings saved = SavedSettings();
  EXPECT_FLOAT_EQ(saved.VolumeMusic(), 0.3f);
  EXPECT_FLOAT_EQ(saved.VolumeSFX(), 0.6f);
  EXPECT_FALSE(saved.EnablePushNotifications());
  // The second tap turns the setting on again, which shows that both directions reach the file.
  Play("tap toggleNotifications\nframes 1");
  EXPECT_TRUE(SavedSettings().EnablePushNotifications());
}

TEST_F(OptionsTest, OfflineOnStaysHereAndLocksTheAccountButtonsOffGoesToFirstLoading) {
  OpenSettings();
  Play("tap toggleOffline\nframes 2");
  EXPECT_EQ(engine->activeScene(), "Settings");
  EXPECT_TRUE(SavedSettings().OfflineMode());
  // Offline mode locks all four account buttons, linking and logging in alike.
  for (const char* button : {"btnLinkEmail", "btnLoginEmail", "btnLinkGoogle", "btnLoginGoogle"}) {
    EXPECT_FALSE(Component<engine::Button>(button)->interactable) << button;
  }
  // Going back online is the direction that leaves the screen. The setting must already be in the
  // file by then, since first loading comes next.
  Play("tap toggleOffline\nframes 1");
  EXPECT_FALSE(SavedSettings().OfflineMode());
  EXPECT_EQ(engine->activeScene(), "FirstLoading");
}

struct StatusCase {
  LoginMethod stored;
  bool isLogin;
  const char* playingOn;  // the account line, offline once the service's record is not read
};

TEST_F(OptionsTest, AccountButtonsSayWhatTheyDoWhicheverMethodSignedIn) {
  const StatusCase cases[] = {
      {LoginMethod::SKIP_LOGIN, false, "SETTINGS_ACCOUNT_ON_DEVICE"},
      {LoginMethod::EMAIL_AND_PASSWORD, true, "SETTINGS_ACCOUNT_ON_EMAIL"},
      {LoginMethod::GOOGLE_PLAY_GAME, true, "SETTINGS_ACCOUNT_ON_GOOGLE"},
  };
  SetUpGame({});
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.playingOn);
    Hestia().dataCredential.SetLoginMethod(c.stored);
    Hestia().dataCredential.SetEmail("ada@example.com");
    Hestia().dataCredential.SetIsLogin(c.isLogin);
    Open("Settings");
    EXPECT_EQ(TextOf("btnLinkEmail"), Localized("SETTINGS_BTN_LINK_EMAIL"));
    EXPECT_EQ(TextOf("btnLoginEmail"), Localized("SETTINGS_BTN_LOGIN_EMAIL"));
    EXPECT_EQ(TextOf("btnLinkGoogle"), Localized("SETTINGS_BTN_LINK_GOOGLE"));
    EXPECT_EQ(TextOf("btnLoginGoogle"), Localized("SETTINGS_BTN_LOGIN_GOOGLE"));
    EXPECT_EQ(TextOf("txtAccount"), context->hermes().GetString(c.playingOn, "ada@example.com"));
    // Off the device's own account, the way back to it is on the screen.
    EXPECT_EQ(Shown("btnLoginDevice"), c.stored != LoginMethod::SKIP_LOGIN);
  }
}

TEST_F(OptionsTest, ASwitchToAnotherAccountIsAskedFirstAndNoChangesNothing) {
  SetUpGame({});
  Open("Settings");
  const vastion::DataCredential before = Hestia().dataCredential;
  Play("tap btnLoginGoogle\nframes 1");
  ASSERT_TRUE(IsPopupOpen("POPUP_ACCOUNT_SWITCH"));
  EXPECT_NE(TextOf("popupAccountSwitch/txtQuestion").find(Localized("ACCOUNT_SWITCH_TO_GOOGLE")), std::string::npos);
  Play("tap popupAccountSwitch/btnCancel\nframes 2");
  EXPECT_FALSE(IsPopupOpen("POPUP_ACCOUNT_SWITCH"));
  EXPECT_EQ(engine->activeScene(), "Settings");
  EXPECT_EQ(Hestia().dataCredential, before);
  Play("tap btnLoginGoogle\nframes 1\nback\nframes 2");  // the back key says no as well
  EXPECT_FALSE(IsPopupOpen("POPUP_ACCOUNT_SWITCH"));
  EXPECT_EQ(engine->activeScene(), "Settings");

  Play("tap btnLoginGoogle\nframes 1\ntap popupAccountSwitch/btnGo");
  EXPECT_EQ(Hestia().dataCredential.LoginMethod(), LoginMethod::GOOGLE_PLAY_GAME);
  ASSERT_TRUE(context->shared().credentialBefore.has_value());
  EXPECT_EQ(*context->shared().credentialBefore, before);  // what a refusal goes back to
  EXPECT_EQ(context->shared().loadingType, EnumsGame::LoadingType::LOADING_LOGIN_ACCOUNT);
}

struct ChoiceCase {
  const char* toggle;
  bool (vastion::DataSettings::*saved)() const;
};

TEST_F(OptionsTest, TheBoardChoicesAreSavedAtOnceAndShownAsSaved) {
  const ChoiceCase cases[] = {
      {"toggleMoreTime", &vastion::DataSettings::MoreTimeToLook},
      {"toggleReduceMotion", &vastion::DataSettings::ReduceMotion},
      {"toggleColourBlind", &vastion::DataSettings::ColourBlindFaces},
  };
  OpenSettings();
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.toggle);
    EXPECT_FALSE(Component<engine::Toggle>(c.toggle)->isOn());
    Play(std::string("tap ") + c.toggle + "\nframes 1");
    EXPECT_TRUE((SavedSettings().*c.saved)());
    Open("Settings");
    EXPECT_TRUE(Component<engine::Toggle>(c.toggle)->isOn());
    Play(std::string("tap ") + c.toggle + "\nframes 1");
    EXPECT_FALSE((SavedSettings().*c.saved)());
  }
}

TEST_F(OptionsTest, TheEmailFormKeepsARefusedAddressAndHandsOverAnAcceptedOne) {
  OpenSettings();
  const vastion::DataCredential before = Hestia().dataCredential;
  Play("tap btnLoginEmail\nframes 1");
  ASSERT_TRUE(IsPopupOpen("POPUP_LOGIN"));
  Play("type popupLogin/inputEmail player@example.io\ntype popupLogin/inputPass secret one");
  Play("tap popupLogin/btnLink\nframes 2");
  EXPECT_TRUE(IsPopupOpen("POPUP_LOGIN"));
  EXPECT_EQ(engine->activeScene(), "Settings");
  EXPECT_EQ(Hestia().dataCredential, before);

  Play("type popupLogin/inputEmail player@example.COM");
  Component<PopupLogin>("popupLogin")->OnClick();
  const vastion::DataCredential& stored = Hestia().dataCredential;
  EXPECT_EQ(stored.LoginMethod(), LoginMethod::EMAIL_AND_PASSWORD);
  EXPECT_EQ(stored.Email(), "player@example.COM");
  EXPECT_EQ(stored.Password(), "secret one");  // as typed, spaces and all
  EXPECT_EQ(context->shared().loadingType, EnumsGame::LoadingType::LOADING_LOGIN_ACCOUNT);
  Frames(1);
  EXPECT_EQ(engine->activeScene(), "Loading");
}

TEST_F(OptionsTest, TheLinkFormHandsOverALink) {
  OpenSettings();
  Play("tap btnLinkEmail\nframes 1");
  ASSERT_TRUE(IsPopupOpen("POPUP_LINKED"));
  EXPECT_EQ(TextOf("popupLinked/txtTitle"), Localized("SETTINGS_ACCOUNT_LINK_EMAIL_BTN"));
  Play("type popupLinked/inputEmail a@b.org\ntype popupLinked/inputPass secret");
  Component<PopupLogin>("popupLinked")->OnClick();
  EXPECT_EQ(context->shared().loadingType, EnumsGame::LoadingType::LOADING_LINKED_ACCOUNT);
  EXPECT_EQ(Hestia().dataCredential.Email(), "a@b.org");
}

TEST_F(OptionsTest, TheLanguagePopupOpensOnTheStoredLanguageWhateverWasClickedBefore) {
  OpenSettings();
  Play("tap btnLanguage\nframes 1");
  ASSERT_TRUE(IsPopupOpen("POPUP_LANGUAGE"));
  EXPECT_TRUE(Component<engine::Toggle>("rbEN")->isOn());
  Play("tap rbSP\nframes 1");
  EXPECT_TRUE(Component<engine::Toggle>("rbSP")->isOn());
  EXPECT_FALSE(Component<engine::Toggle>("rbEN")->isOn());
  // The language toggles act as a group: choosing one releases the other, and tapping the chosen
  // one again must not leave the group without a choice.
  Play("tap rbSP\nframes 1");  // the chosen one stays chosen
  EXPECT_TRUE(Component<engine::Toggle>("rbSP")->isOn());
  // Closing without saving drops the choice, so the popup comes back on English and the stored
  // language has not moved.
  Play("tap popupLanguage/btnClose\nframes 1\ntap btnLanguage\nframes 1");
  EXPECT_TRUE(Component<engine::Toggle>("rbEN")->isOn());
  EXPECT_FALSE(Component<engine::Toggle>("rbSP")->isOn());
  EXPECT_EQ(Hestia().dataSettings.Language(), Language::ENGLISH);
}

TEST_F(OptionsTest, SavingItalianChangesEveryTextOfTheScreenAndItsPopupsAtOnce) {
  OpenSettings();
  const std::string englishMusic = TextOf("txtMusic");
  Play("tap btnLanguage\nframes 1\ntap rbIT\ntap popupLanguage/btnSave\nframes 1");
  EXPECT_FALSE(IsPopupOpen("POPUP_LANGUAGE"));
  EXPECT_EQ(Hestia().dataSettings.Language(), Language::ITALY);
  EXPECT_EQ(SavedSettings().Language(), Language::ITALY);
  EXPECT_EQ(TextOf("txtMusic"), "Musica");
  EXPECT_NE(TextOf("txtMusic"), englishMusic);
  EXPECT_EQ(TextOf("txtTitle"), "Impostazioni");
  EXPECT_EQ(TextOf("btnLanguage"), "Lingua");
  EXPECT_EQ(TextOf("toggleOffline/Label"), Localized("SETTINGS_OFFLINE_MODE"));
  EXPECT_EQ(TextOf("btnLinkEmail"), "Collega e-mail");
  EXPECT_EQ(TextOf("toggleColourBlind/Label"), "Carte per daltonici");
  EXPECT_EQ(TextOf("popupLanguage/btnSave"), Localized("PROFILE_CHANGE_AVATAR_BTN"));
  EXPECT_EQ(TextOf("popupLogin/txtPass"), Localized("POPUP_LOGIN_PASSWORD"));
  EXPECT_EQ(TextOf("popupLinked/btnLink"), Localized("SETTINGS_BTN_LINK_EMAIL"));
  EXPECT_EQ(TextOf("popupLogin/btnLink"), Localized("SETTINGS_BTN_LOGIN_EMAIL"));
}

}  // namespace
}  // namespace pairly
