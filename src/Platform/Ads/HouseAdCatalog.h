#pragma once
// The house adverts the network stand-in serves: the game's events, cosmetics and modes, each
// a picture the asset generator draws ("ads/<format>_<id>"). Served in turn, per format; a
// seasonal advert only on a day of its season, as the app's season spans say (none: never).
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "Engine/Time/DateTime.h"
#include "Platform/Ads/HouseAd.h"
#include "Platform/Ads/SeasonWindow.h"

namespace platform::ads {

class HouseAdCatalog {
 public:
  // Every advert, banners first, then interstitials, then rewarded videos.
  static const std::vector<HouseAd>& All();
  // The next advert of `format` in turn that runs on `today` (the first again after the last);
  // none when none of them does.
  std::optional<HouseAd> Next(AdFormat format, const engine::DateTime& today);
  void SetSeasons(SeasonWindows seasons) { m_seasons = std::move(seasons); }
  bool RunsOn(const HouseAd& ad, const engine::DateTime& today) const;

 private:
  std::map<AdFormat, std::size_t> m_served;
  SeasonWindows m_seasons;
};

}  // namespace platform::ads
