#pragma once
// What the ad network stand-in serves: the game's own house adverts, one generated picture
// each, and what it answers when it has none.
#include <cstdint>
#include <string>

namespace platform::ads {

enum class AdFormat { Banner, Interstitial, Rewarded };

struct HouseAd {
  std::string id;       // "season_christmas"
  AdFormat format = AdFormat::Banner;
  std::string picture;  // image resource path, "ads/banner_season_christmas"
  std::string season;   // "christmas": served only within that season's days; empty: any day
};

// One advert as a load handed it over: shown at most once.
struct LoadedAd {
  HouseAd creative;
  std::uint64_t serial = 0;  // which load it came from
  bool shown = false;
};

// Why a load or a show gave nothing, in the networks' usual codes.
struct AdError {
  static constexpr int InternalError = 0;
  static constexpr int NetworkError = 2;
  static constexpr int NoFill = 3;
  static constexpr int AlreadyShown = 4;
  int code = InternalError;
  std::string message;
};

// What an impression earned. House adverts earn nothing, but the event comes as it would.
struct AdValue {
  std::string currencyCode = "USD";
  std::int64_t value = 0;
};

}  // namespace platform::ads
