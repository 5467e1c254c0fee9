#pragma once
// The house adverts the game's ad network serves: its events, cosmetics and modes, as a banner
// strip (1120 x 176) and as a full-screen picture (1280 x 720) for interstitials and rewarded
// videos. No words: colours, emoji and cards tell what is on offer.
#include <vector>

#include "Studio.h"

namespace assetgen {

constexpr int AdBannerWidth = 1120;
constexpr int AdBannerHeight = 176;

struct AdvertLook {
  Colour top;
  Colour bottom;
  char32_t hero;                  // the large emoji
  std::vector<char32_t> decor;    // smaller emoji around it
  std::vector<Canvas> cards;      // card pictures fanned in the middle (backs or faces)
  Colour accent;                  // the call-to-action pill
};

Canvas DrawAdvertBanner(Studio& studio, const AdvertLook& look);
Canvas DrawAdvertFullScreen(Studio& studio, const AdvertLook& look);

}  // namespace assetgen
