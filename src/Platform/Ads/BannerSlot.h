#pragma once
// Where a banner sits on the canvas and how large it is, as both networks' sizes and
// positions come down to.
#include "Engine/Core/Geometry.h"

namespace platform::ads {

enum class BannerAnchor { Center, TopLeft, Top, TopRight, BottomLeft, Bottom, BottomRight };

struct BannerSlot {
  engine::Vec2 size{560, 88};
  BannerAnchor anchor = BannerAnchor::Top;
};

// The banner sizes on the 1280 x 720 canvas (a phone's density points, about 1.75 canvas units
// each; the smart banner takes the full width).
namespace BannerSizes {
constexpr engine::Vec2 Standard{560, 88};
constexpr engine::Vec2 Short{525, 88};
constexpr engine::Vec2 Leaderboard{1040, 110};
constexpr engine::Vec2 MediumRectangle{420, 350};
constexpr engine::Vec2 Smart{engine::CanvasWidth, 88};
}  // namespace BannerSizes

// The banner's centre for its anchor, a few units in from the edges.
engine::Vec2 BannerCentre(const BannerSlot& slot);

}  // namespace platform::ads
