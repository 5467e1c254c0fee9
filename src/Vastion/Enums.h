#pragma once
// The framework's enumerations. Each is stored as a 32-bit integer with the values below.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vastion::Enums {

enum class Language : std::int32_t { ENGLISH = 0, INDONESIA = 1, ITALY = 2, SPAIN = 3 };

enum class LoginMethod : std::int32_t { NONE = 0, EMAIL_AND_PASSWORD = 1, GOOGLE_PLAY_GAME = 2, SKIP_LOGIN = 3 };

// The member's name is the currency code exchanged with the backend.
enum class Currencies : std::int32_t { GD = 0, EG = 1, TR = 2, FC = 3, FB = 4, CR = 5, CS = 6 };

enum class AdsBannerPosition : std::int32_t {
  CENTER = 0, TOP_LEFT = 1, TOP_CENTER = 2, TOP_RIGHT = 3, BOTTOM_LEFT = 4, BOTTOM_CENTER = 5, BOTTOM_RIGHT = 6
};

enum class AdsOrientation : std::int32_t { ALL = 0, PORTRAIT = 1, LANDSCAPE = 2 };

enum class AdsBannerSize : std::int32_t { DEFAULT_SIZE = 0, SHORT_SIZE = 1, LEADERBOARD_SIZE = 2, MREC_SIZE = 3 };

enum class UpdateType : std::int32_t { UPDATE_MANDATORY = 0, UPDATE_OPTIONAL = 1 };

enum class EventsType : std::int32_t {
  NONE = 0,
  TIME_LIMITED_EVENT_RUSH_GOLD = 1,
  SEASONAL_EVENT_CHRISTMAS = 2,
  SEASONAL_EVENT_EASTER = 3,
  SEASONAL_EVENT_NEW_YEAR = 4,
  SEASONAL_EVENT_CHINESE_NEW_YEAR = 5,
  SEASONAL_EVENT_HALLOWEN = 6,
  SEASONAL_EVENT_VALENTINE = 7,
  SEASONAL_EVENT_EARTH = 8,
  SEASONAL_EVENT_OCEAN = 9,
  EMPTY_EVENT_1 = 10,
  EMPTY_EVENT_2 = 11,
  EMPTY_EVENT_3 = 12,
  EMPTY_EVENT_4 = 13,
  EMPTY_EVENT_5 = 14,
  EMPTY_EVENT_6 = 15,
  EMPTY_EVENT_7 = 16,
  EMPTY_EVENT_8 = 17,
  EMPTY_EVENT_9 = 18,
  EMPTY_EVENT_10 = 19,
};

// "GD", "EG", … — the code the backend knows a currency by.
std::string_view CurrencyCode(Currencies currency);
std::optional<Currencies> CurrencyFromCode(std::string_view code);

}  // namespace vastion::Enums
