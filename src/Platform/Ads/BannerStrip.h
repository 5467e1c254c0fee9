#pragma once
// A banner on the screen: the advert's picture in its slot, above whatever screen shows, and
// kept across screen changes until it is taken down (the element goes with this object).
//
//   adBanner            the strip (catches presses, so none falls through to the game)
//     bannerPicture     the advert's picture
//     txtAdBadge        "Ad"
#include "Engine/Core/Element.h"
#include "Engine/Core/Ref.h"
#include "Platform/Ads/BannerSlot.h"
#include "Platform/Ads/HouseAd.h"

namespace platform::ads {

class BannerStrip {
 public:
  BannerStrip(const HouseAd& creative, const BannerSlot& slot);
  BannerStrip(const BannerStrip&) = delete;
  BannerStrip& operator=(const BannerStrip&) = delete;
  ~BannerStrip();

  engine::Element* element() const { return m_element.get(); }

 private:
  engine::Ref<engine::Element> m_element;
};

}  // namespace platform::ads
