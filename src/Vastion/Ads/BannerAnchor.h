#pragma once
// Where the game's banner positions put a banner on the ad network's screen; the same for both
// networks (their size tables differ).
#include "Platform/Ads/BannerSlot.h"
#include "Vastion/Enums.h"

namespace vastion {

inline platform::ads::BannerAnchor BannerAnchorFor(Enums::AdsBannerPosition position) {
  using Anchor = platform::ads::BannerAnchor;
  using Position = Enums::AdsBannerPosition;
  switch (position) {
    case Position::TOP_LEFT:
      return Anchor::TopLeft;
    case Position::TOP_CENTER:
      return Anchor::Top;
    case Position::TOP_RIGHT:
      return Anchor::TopRight;
    case Position::BOTTOM_LEFT:
      return Anchor::BottomLeft;
    case Position::BOTTOM_CENTER:
      return Anchor::Bottom;
    case Position::BOTTOM_RIGHT:
      return Anchor::BottomRight;
    default:
      return Anchor::Center;
  }
}

}  // namespace vastion
