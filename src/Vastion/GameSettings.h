#pragma once
// The build's fixed settings. The two switches come from the build (CMake options IS_CHEAT and
// DEBUGABLE_BUILD); identifier values are read from content/settings/gamesettings.json, so no
// account or unit identifier lives in the source.
#include <string>

namespace vastion {

struct GameSettings {
  static constexpr bool IS_CHEAT = PAIRLY_IS_CHEAT;
  static constexpr bool DEBUGABLE_BUILD = PAIRLY_DEBUGABLE_BUILD;

  static inline std::string PLAYFAB_ID_GAME;
  static inline const std::string PLAYFAB_CATALOG = "MainCatalog";
  static inline const std::string PLAYFAB_STORE_DEFAULT = "DEFAULT_STORE";
  // Follows IS_CHEAT, so the two always agree.
  static inline const std::string PLAYFAB_EVENTS_DATA = IS_CHEAT ? "EventsGameTesting" : "EventsGame";
  static inline const std::string PLAYFAB_LEADERBOARD = "LeaderboardEvent";
  static inline const std::string PLAYFAB_DAILY_REWARDS_DATA = "DailyRewards2";
  static inline const std::string PLAYFAB_UPDATE_CONFIG = "UpdateConfig";
  static inline const std::string PLAYFAB_PLAYER_DATA_SAVE_KEY = "PLAYER_DATA";
  static inline const std::string PLAYFAB_PLAYER_DATA_DAILY_REWARDS_KEY = "PLAYER_DAILY_REWARDS";

  static inline bool USE_VUNGLE = false;
  static inline bool USE_ADMOB = true;
  static inline std::string TEST_ADMOB_BANNER_ANDROID_ID;
  static inline std::string TEST_ADMOB_REWARD_VIDEO_ANDROID_ID;
  static inline std::string TEST_ADMOB_INTERSTISIAL_ANDROID_ID;
  static inline std::string ADMOB_BANNER_ANDROID_ID;
  static inline std::string ADMOB_REWARD_VIDEO_ANDROID_ID;
  static inline std::string ADMOB_INTERSTISIAL_ANDROID_ID;
  static inline std::string VUNGLE_WINDOWS_APP_ID;
  static inline std::string VUNGLE_ANDROID_APP_ID;
  static inline std::string VUNGLE_BANNER_WINDOWS_ID;
  static inline std::string VUNGLE_BANNER_ANDROID_ID;
  static inline std::string VUNGLE_REWARD_VIDEO_WINDOWS_ID;
  static inline std::string VUNGLE_REWARD_VIDEO_ANDROID_ID;

  static inline int CAPPING_ADS_PER_SESSION = 10;
  static inline bool SKIP_TUTORIAL = false;
  static inline int MAX_LEADERBOARD_GET_COUNT = 10;
  static inline int MAX_GET_NEWS = 5;

  // The maker's web site (host name), where the legal pages live.
  static inline std::string MAKER_WEBSITE;
  // The maker's support e-mail address, where the support screen's e-mail goes.
  static inline std::string SUPPORT_EMAIL;
  // This build's own page for rating the game (its store's page, or the maker's); a build
  // without one never asks the player to rate.
  static inline std::string RATING_PAGE;

  // Reads the settings file; gives an error text when it cannot, and keeps the values it had.
  static std::string Load(const std::string& path);
};

}  // namespace vastion
