#pragma once
// The game's enumerations, stored as 32-bit integers with these values.
#include <cstdint>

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

// The kind of a cosmetic item.
enum class StoreItemType : std::int32_t { BACK_CARD_ITEM = 0, BACKGROUND_ITEM = 1 };

}  // namespace pairly::EnumsGame
