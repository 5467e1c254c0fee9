#pragma once
// The game's enumerations, stored as 32-bit integers with these values. A card back's or
// background's enumerator name is also its item identifier in the backend catalog.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pairly::EnumsGame {

// What the loading screen does next.
enum class LoadingType : std::int32_t {
  LOADING_TO_ACTION_PHASE = 0,
  LOADING_BACK_TO_MENU = 1,
  LOADING_LINKED_ACCOUNT = 2,
  LOADING_LOGIN_ACCOUNT = 3,
  LOADING_CHEATS_ACTIONS_UNLOCK_ALL_MISSION = 4,
  LOADING_CHEATS_ACTIONS_RESET_GAME = 5,
};

enum class LevelFreeMode : std::int32_t { FREE_MODE_EASY = 0, FREE_MODE_MEDIUM = 1, FREE_MODE_HARD = 2 };

enum class StoreViewType : std::int32_t {
  VIEW_ALL = 0, VIEW_OWNED = 1, VIEW_NOT_OWNED = 2, VIEW_FROM_EVENT = 3, VIEW_REGULAR = 4
};

enum class GameType : std::int32_t {
  TUTORIAL_GAME = 0, CAMPAIGN_GAME = 1, FREE_MODE_GAME = 2, EVENT_GAME_TLE = 3, EVENT_GAME_SEASONAL = 4,
  DAILY_CHALLENGE_GAME = 5
};

enum class ResultMatch : std::int32_t { NONE = 0, WIN = 1, LOSE = 2 };

enum class StoreItemType : std::int32_t { BACK_CARD_ITEM = 0, BACKGROUND_ITEM = 1 };

enum class AchievementsList : std::int32_t {
  NONE = 0,
  ACHIEVEMENT_1_SPEND_GOLD = 1,
  ACHIEVEMENT_2_PLAY_CAMPAIGN = 2,
  ACHIEVEMENT_3_PLAY_TLE = 3,
  ACHIEVEMENT_4_PLAY_SEASONAL = 4,
  ACHIEVEMENT_5_COLLECT_GOLD = 5,
  ACHIEVEMENT_6_BUY_BACKGROUND_OR_CARD = 6,
};

enum class BackCardImage : std::int32_t {
  NO_DEFINED = 0,
  BC_DEFAULT = 1,
  BC_BLUE = 2,
  BC_RED = 3,
  BC_BLUE_GREEN = 4,
  BC_CRYSTAL = 5,
  BC_GOLD_BLACK = 6,
  BC_ORANGE = 7,
  EMPTY_SLOT_1 = 8, EMPTY_SLOT_2 = 9, EMPTY_SLOT_3 = 10, EMPTY_SLOT_4 = 11, EMPTY_SLOT_5 = 12,
  EMPTY_SLOT_6 = 13, EMPTY_SLOT_7 = 14, EMPTY_SLOT_8 = 15, EMPTY_SLOT_9 = 16, EMPTY_SLOT_10 = 17,
  BC_EVENT_HALLOWEN = 18,
  BC_EVENT_EASTER = 19,
  BC_EVENT_CHRISTMAS = 20,
  BC_EVENT_NEW_YEAR = 21,
  BC_EVENT_CHINESE_LUNAR = 22,
  BC_EVENT_VALENTINE = 23,
  BC_EVENT_EARTH = 24,
  BC_EVENT_OCEAN = 25,
  EMPTY_EVENT_1 = 26, EMPTY_EVENT_2 = 27, EMPTY_EVENT_3 = 28, EMPTY_EVENT_4 = 29, EMPTY_EVENT_5 = 30,
  EMPTY_EVENT_6 = 31, EMPTY_EVENT_7 = 32, EMPTY_EVENT_8 = 33, EMPTY_EVENT_9 = 34, EMPTY_EVENT_10 = 35,
};

enum class BackgroundAPImage : std::int32_t {
  NO_DEFINED = 0,
  BG_DEFAULT = 1,
  BG_GRASS = 2,
  BG_TREE_DOWN = 3,
  BG_WOOD = 4,
  BG_COMIC = 5,
  BG_FUTURISTIC = 6,
  BG_WATERCOLOR = 7,
  EMPTY_SLOT_1 = 8, EMPTY_SLOT_2 = 9, EMPTY_SLOT_3 = 10, EMPTY_SLOT_4 = 11, EMPTY_SLOT_5 = 12,
  EMPTY_SLOT_6 = 13, EMPTY_SLOT_7 = 14, EMPTY_SLOT_8 = 15, EMPTY_SLOT_9 = 16, EMPTY_SLOT_10 = 17,
  BG_EVENT_HALLOWEN = 18,
  BG_EVENT_EASTER = 19,
  BG_EVENT_CHRISTMAS = 20,
  BG_EVENT_NEW_YEAR = 21,
  BG_EVENT_CHINESE_LUNAR = 22,
  BG_EVENT_VALENTINE = 23,
  BG_EVENT_EARTH = 24,
  BG_EVENT_OCEAN = 25,
  EMPTY_EVENT_1 = 26, EMPTY_EVENT_2 = 27, EMPTY_EVENT_3 = 28, EMPTY_EVENT_4 = 29, EMPTY_EVENT_5 = 30,
  EMPTY_EVENT_6 = 31, EMPTY_EVENT_7 = 32, EMPTY_EVENT_8 = 33, EMPTY_EVENT_9 = 34, EMPTY_EVENT_10 = 35,
};

// The image resource path of a card back or background; none for reserved and undefined values.
std::optional<std::string> ImagePath(BackCardImage card);
std::optional<std::string> ImagePath(BackgroundAPImage background);
// A background's preview: its path with "_prev" appended.
std::optional<std::string> PreviewPath(BackgroundAPImage background);

// Enumerator names, which are also catalog item identifiers ("BC_DEFAULT"); empty for reserved
// values. Reading a name back gives nothing for names that are not catalog items.
std::string_view Name(BackCardImage card);
std::string_view Name(BackgroundAPImage background);
std::optional<BackCardImage> BackCardFromName(std::string_view name);
std::optional<BackgroundAPImage> BackgroundFromName(std::string_view name);

// "ACH1" … "ACH6" for the achievements, empty for NONE.
std::string AchievementKey(AchievementsList achievement);

}  // namespace pairly::EnumsGame
