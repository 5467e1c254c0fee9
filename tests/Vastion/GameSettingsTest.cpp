/*
 * Checks the game's settings: the identifiers loaded from the shipped JSON file, the constants
 * fixed in code, and what Load does with a file it cannot use. Load fills static members of
 * GameSettings and returns an error text that is empty on success. The fixture loads the shipped
 * file before each of its tests, while the failure test runs without the fixture and compares
 * against whatever value is already there.
 */
#include "Vastion/GameSettings.h"

#include <gtest/gtest.h>

#include <regex>

namespace vastion {
namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  // A failed assertion here ends the test before its body runs, so the forms are not checked
  // against values that were not loaded.
  void SetUp() override { ASSERT_EQ(GameSettings::Load(std::string(PAIRLY_CONTENT_DIR) + "/settings/gamesettings.json"), ""); }
};

// Holds a pointer to the static member and not a copy, together with the pattern its text must
// match and the name used in the failure message.
struct FormCase {
  const char* name;
  const std::string* value;
  const char* pattern;
};

TEST_F(GameSettingsTest, ShippedIdentifiersHaveTheirStatedForms) {
  const char* adUnit = "ca-app-pub-[0-9]{16}/[0-9]{10}";
  const char* appId = "[0-9a-f]{24}";
  const FormCase cases[] = {
      {"PLAYFAB_ID_GAME", &GameSettings::PLAYFAB_ID_GAME, "[A-Za-z0-9]{5}"},
      {"TEST_ADMOB_BANNER_ANDROID_ID", &GameSettings::TEST_ADMOB_BANNER_ANDROID_ID, adUnit},
      {"TEST_ADMOB_REWARD_VIDEO_ANDROID_ID", &GameSettings::TEST_ADMOB_REWARD_VIDEO_ANDROID_ID, adUnit},
      {"TEST_ADMOB_INTERSTISIAL_ANDROID_ID", &GameSettings::TEST_ADMOB_INTERSTISIAL_ANDROID_ID, adUnit},
      {"ADMOB_BANNER_ANDROID_ID", &GameSettings::ADMOB_BANNER_ANDROID_ID, adUnit},
      {"ADMOB_REWARD_VIDEO_ANDROID_ID", &GameSettings::ADMOB_REWARD_VIDEO_ANDROID_ID, adUnit},
      {"ADMOB_INTERSTISIAL_ANDROID_ID", &GameSettings::ADMOB_INTERSTISIAL_ANDROID_ID, adUnit},
      {"VUNGLE_WINDOWS_APP_ID", &GameSettings::VUNGLE_WINDOWS_APP_ID, appId},
      {"VUNGLE_ANDROID_APP_ID", &GameSettings::VUNGLE_ANDROID_APP_ID, appId},
      {"VUNGLE_BANNER_WINDOWS_ID", &GameSettings::VUNGLE_BANNER_WINDOWS_ID, "BANNERWINDOWS-[0-9]{7}"},
      {"VUNGLE_BANNER_ANDROID_ID", &GameSettings::VUNGLE_BANNER_ANDROID_ID, "BANNERANDROID-[0-9]{7}"},
      {"VUNGLE_REWARD_VIDEO_WINDOWS_ID", &GameSettings::VUNGLE_REWARD_VIDEO_WINDOWS_ID, "REWARDWINDOWS-[0-9]{7}"},
      {"VUNGLE_REWARD_VIDEO_ANDROID_ID", &GameSettings::VUNGLE_REWARD_VIDEO_ANDROID_ID, "REWARDANDROID-[0-9]{7}"},
  };
  for (const auto& form : cases) {
    // regex_match needs the whole text to fit, so an identifier with a stray space or one digit
    // too many fails, even though part of it would match.
    EXPECT_TRUE(std::regex_match(*form.value, std::regex(form.pattern))) << form.name << " = " << *form.value;
  }
  EXPECT_FALSE(GameSettings::MAKER_WEBSITE.empty());
}

TEST_F(GameSettingsTest, FixedValuesAndTheEventsKeyFollowTheCheatSwitch) {
  EXPECT_EQ(GameSettings::PLAYFAB_CATALOG, "MainCatalog");
  EXPECT_EQ(GameSettings::PLAYFAB_STORE_DEFAULT, "DEFAULT_STORE");
  // The expected key follows the switch, so the test holds for builds with cheats and without.
  EXPECT_EQ(GameSettings::PLAYFAB_EVENTS_DATA, GameSettings::IS_CHEAT ? "EventsGameTesting" : "EventsGame");
  EXPECT_EQ(GameSettings::CAPPING_ADS_PER_SESSION, 10);
  EXPECT_EQ(GameSettings::MAX_LEADERBOARD_GET_COUNT, 10);
  EXPECT_EQ(GameSettings::MAX_GET_NEWS, 5);
}

TEST(GameSettingsLoad, AMissingOrMalformedFileIsReportedAndChangesNothing) {
  const std::string before = GameSettings::PLAYFAB_ID_GAME;
  EXPECT_NE(GameSettings::Load("/nonexistent/gamesettings.json"), "");
  const std::string bad = ::testing::TempDir() + "bad-settings.json";
  FILE* file = std::fopen(bad.c_str(), "w");
  // An array that is not closed, so the file can be opened but not parsed; the path above fails
  // one step earlier, at opening.
  std::fputs("[1, 2", file);
  std::fclose(file);
  EXPECT_NE(GameSettings::Load(bad), "");
  // Neither failure may leave the settings half filled.
  EXPECT_EQ(GameSettings::PLAYFAB_ID_GAME, before);
}

}  // namespace
}  // namespace vastion
