#pragma once
// The house adverts the network stand-in serves: the game's events, cosmetics and modes, each
// a picture the asset generator draws ("ads/<format>_<id>"). Served in turn, per format.
#include <cstddef>
#include <map>
#include <vector>

#include "Platform/Ads/HouseAd.h"

namespace platform::ads {

class HouseAdCatalog {
 public:
  // Every advert, banners first, then interstitials, then rewarded videos.
  static const std::vector<HouseAd>& All();
  // The next advert of `format` in turn (the first again after the last).
  HouseAd Next(AdFormat format);

 private:
  std::map<AdFormat, std::size_t> m_served;
};

}  // namespace platform::ads
