// Changing the interface language through the options screen, online: every text of the screen
// changes at once, the home screen follows, and the choice holds after a restart. The expected
// texts are read from the shipped resources themselves, not through the game's table.
#include <fstream>
#include <map>

#include "Engine/Ui/Toggle.h"
#include "e2e/OnlineGame.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {
namespace {

// One row drives one run of the test: the toggle to tap, the resource file to compare with, and
// the setting value that must result.
struct LanguageCase {
  const char* name;
  const char* toggle;
  // File name without folder or extension; ReadResource adds both.
  const char* resource;
  vastion::Enums::Language language;
  const char* before;  // the toggle chosen first, so that every text has to change
};

// In each row `before` differs from `toggle`, so the second choice is a real change whatever
// language the game started in.
const LanguageCase Languages[] = {
    {"English", "rbEN", "bundlestring_en", vastion::Enums::Language::ENGLISH, "rbIT"},
    {"Indonesian", "rbIN", "bundlestring_in", vastion::Enums::Language::INDONESIA, "rbEN"},
    {"Italian", "rbIT", "bundlestring_it", vastion::Enums::Language::ITALY, "rbSP"},
    {"Spanish", "rbSP", "bundlestring_sp", vastion::Enums::Language::SPAIN, "rbIN"},
};

// Element → key, on each screen.
const std::pair<const char*, const char*> HomeTexts[] = {
    {"btnCampaign", "HOME_BTN_CAMPAIGN"}, {"btnFreePlay", "HOME_BTN_FREE_MODE"}, {"btnSettings", "HOME_BTN_SETTINGS"},
    {"btnShop", "HOME_BTN_SHOP"},         {"btnDailyRewards", "DAILY_REWARDS"},
};
const std::pair<const char*, const char*> OptionsTexts[] = {
    {"Settings/txtTitle", "HOME_BTN_SETTINGS"},
    {"txtMusic", "SETTINGS_MUSIC_VOL"},
    {"txtSfx", "SETTINGS_SFX_VOL"},
    {"toggleOffline/Label", "SETTINGS_OFFLINE_MODE"},
    {"toggleNotifications/Label", "SETTINGS_ENABLE_NOTIFICATIONS"},
    {"btnLanguage", "SETTINGS_BTN_LANGUAGE"},
    {"btnAbout", "SETTINGS_BTN_ABOUT"},
    {"btnSupport", "SETTINGS_BTN_SUPPORT"},
    {"toggleColourBlind/Label", "SETTINGS_COLOUR_BLIND"},
    {"txtAccount", "SETTINGS_ACCOUNT_ON_DEVICE"},
    {"txtLinkEmail", "SETTINGS_ACCOUNT_EMAIL_NONE"},
    {"btnLinkEmail", "SETTINGS_BTN_LINK_EMAIL"},
    {"btnLoginGoogle", "SETTINGS_BTN_LOGIN_GOOGLE"},
    {"popupLogin/txtPass", "POPUP_LOGIN_PASSWORD"},
    {"popupLanguage/btnSave", "PROFILE_CHANGE_AVATAR_BTN"},
};

// Splits each line at its first '=', so "A=b=c" gives key "A" and text "b=c". Lines without '='
// are skipped, and the first of two equal keys wins. A file that can't be opened gives an empty
// map, which ExpectTexts reports at its first key.
std::map<std::string, std::string> ReadResource(const std::string& name) {
  std::ifstream in(std::string(PAIRLY_CONTENT_DIR) + "/strings/" + name + ".txt");
  std::map<std::string, std::string> texts;
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) texts.emplace(line.substr(0, equals), line.substr(equals + 1));
  }
  return texts;
}

class LanguageOnlineTest : public e2e::OnlineGameTest, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  // Needs the options screen to be showing. Only one frame runs after the save, so the texts read
  // next must already have changed.
  void ChooseLanguage(const char* toggle) {
    Play(std::string("tap btnLanguage\nwait-popup POPUP_LANGUAGE\ntap ") + toggle +
         "\ntap popupLanguage/btnSave\nframes 1");
  }
  // N is deduced from the table, so tables of different lengths can be passed.
  template <std::size_t N>
  void ExpectTexts(const std::pair<const char*, const char*> (&texts)[N], const char* when) {
    const auto expected = ReadResource(GetParam().resource);
    for (const auto& [path, key] : texts) {
      // Stops before at() would throw on a missing key. The assertion leaves only this helper; the
      // test itself goes on.
      ASSERT_TRUE(expected.count(key)) << key;
      EXPECT_EQ(Text(path), expected.at(key)) << when << ": " << path;
    }
  }
};

TEST_P(LanguageOnlineTest, HomeAndOptionsShowTheChosenLanguageAtOnceAndAfterARestart) {
  FirstStart();
  Play("tap btnSettings\nwait-screen Settings");
  ChooseLanguage(GetParam().before);
  ChooseLanguage(GetParam().toggle);
  EXPECT_EQ(context->hestia().dataSettings.Language(), GetParam().language);
  ExpectTexts(OptionsTexts, "at once");
  Play("tap btnBack\nwait-screen Home");
  ExpectTexts(HomeTexts, "home");

  Restart();
  ExpectTexts(HomeTexts, "home after a restart");
  Play("tap btnSettings\nwait-screen Settings");
  ExpectTexts(OptionsTexts, "options after a restart");
  Play("tap btnLanguage\nwait-popup POPUP_LANGUAGE");
  EXPECT_TRUE(Find(GetParam().toggle)->GetComponent<engine::Toggle>()->isOn());
}

INSTANTIATE_TEST_SUITE_P(FourLanguages, LanguageOnlineTest, ::testing::ValuesIn(Languages),
                         backendtest::CaseName<LanguageCase>);

}  // namespace
}  // namespace pairly
