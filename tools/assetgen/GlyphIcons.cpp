/*
 * Draws the interface icons from signed distances, negative inside a shape, and a separate glossy
 * tile from layered fills. An icon's distance is worked out for each pixel on a grid of 100 units
 * and scaled back to pixels before it becomes coverage, so one description serves every size.
 */
#include "GlyphIcons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Shapes.h"

namespace assetgen {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Distance to the segment from a to b, less `radius`: a stroke with round ends.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float radius) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // The nearest point's share of the way from a to b, clamped so that positions past an end
  // measure to that end, which rounds it. The two ends must differ, or this divides zero by zero.
  const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * t, py - dy * t) - radius;
}

float Rounded(float x, float y, float cx, float cy, float hw, float hh, float r) {
  return shapes::RoundedBoxDistance(x, y, cx, cy, hw, hh, r);
}

float CircleAt(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Each glyph on a 100 x 100 grid.
float GlyphDistance(Glyph glyph, float x, float y) {
  // Throughout, min joins shapes, max keeps their overlap, and max with a negated distance cuts a
  // shape out. Taking abs of a distance and subtracting r leaves an outline 2r wide.
  switch (glyph) {
    case Glyph::Back:
      return std::min({Capsule(x, y, 22, 50, 78, 50, 7), Capsule(x, y, 22, 50, 46, 26, 7), Capsule(x, y, 22, 50, 46, 74, 7)});
    case Glyph::Close: return std::min(Capsule(x, y, 26, 26, 74, 74, 8), Capsule(x, y, 74, 26, 26, 74, 8));
    case Glyph::Pause: return std::min(Rounded(x, y, 36, 50, 9, 30, 5), Rounded(x, y, 64, 50, 9, 30, 5));
    case Glyph::Settings: {
      const float a = std::atan2(y - 50, x - 50);
      // Scaling the cosine by 3 and clamping it flattens the tops and gaps of the eight teeth, so
      // the radius moves between 26 and 38. The factor 8 must be whole for the teeth to meet where
      // the angle wraps.
      const float teeth = std::clamp(std::cos(a * 8) * 3.0f, -1.0f, 1.0f);
      const float outer = std::hypot(x - 50, y - 50) - (32 + 6 * teeth);
      return std::max(outer, -CircleAt(x, y, 50, 50, 13));
    }
    case Glyph::Shop: {
      const float bag = Rounded(x, y, 50, 60, 30, 26, 7);
      const float handle = std::abs(CircleAt(x, y, 50, 34, 14)) - 5;
      // Only the handle above y 36 is kept; the bag starts at 34, so the two join.
      return std::min(bag, std::max(handle, y - 36));
    }
    case Glyph::Profile: {
      const float head = CircleAt(x, y, 50, 34, 17);
      // Dividing x by 1.25 widens the circle into shoulders 37.5 units to each side, cut off flat
      // at y 86.
      const float body = std::max(std::hypot((x - 50) / 1.25f, y - 88) - 30, y - 86);
      return std::min(head, body);
    }
    // Star returns coverage, not distance, so it is flipped about one half: 1 inside becomes -0.5
    // and 0 outside becomes 0.5.
    case Glyph::Events: return -shapes::Star(50, 52, 40, 18, 5)(x, y) + 0.5f;
    case Glyph::DailyRewards: {
      const float box = Rounded(x, y, 50, 62, 32, 24, 4);
      const float lid = Rounded(x, y, 50, 34, 37, 8, 3);
      const float gift = std::min(box, lid);
      const float ribbon = std::min(std::abs(x - 50) - 4, std::abs(y - 44) - 3);
      const float bows = std::min(CircleAt(x, y, 40, 20, 9), CircleAt(x, y, 60, 20, 9));
      return std::min(std::max(gift, -ribbon), std::max(bows, -std::min(CircleAt(x, y, 40, 20, 4), CircleAt(x, y, 60, 20, 4))));
    }
    case Glyph::Campaign: {
      const float pole = Capsule(x, y, 28, 16, 28, 88, 5);
      const float wave = std::sin((x - 28) / 50 * Pi * 2) * 4;
      const float flag = std::max({28 - x, x - 82, std::abs(y - 34 - wave) - 16});
      return std::min(pole, flag);
    }
    case Glyph::FreeMode: {
      const float c = std::cos(0.25f), s = std::sin(0.25f);
      // Turns the point into each card's own upright frame, the two leaning opposite ways; turning
      // does not change distances.
      const float lx = (x - 38) * c + (y - 52) * s, ly = -(x - 38) * s + (y - 52) * c;
      const float rx = (x - 62) * c - (y - 50) * s, ry = (x - 62) * s + (y - 50) * c;
      const float back = std::abs(Rounded(lx, ly, 0, 0, 17, 25, 5)) - 4;
      const float front = Rounded(rx, ry, 0, 0, 18, 26, 5);
      // Cutting the back card by the front one grown by 5 units leaves a clear gap, without which
      // the two white shapes would merge.
      return std::min(std::max(back, -(front - 5)), front);
    }
    case Glyph::Lock: {
      const float body = Rounded(x, y, 50, 64, 28, 24, 6);
      // The ring is cut at y 44, and the legs below carry it from 40 down into the body.
      const float shackle = std::max(std::abs(CircleAt(x, y, 50, 40, 18)) - 6, y - 44);
      const float legs = std::min(Rounded(x, y, 32, 46, 6, 6, 0), Rounded(x, y, 68, 46, 6, 6, 0));
      const float hole = std::min(CircleAt(x, y, 50, 60, 6), Rounded(x, y, 50, 70, 3, 9, 2));
      return std::max(std::min({body, shackle, legs}), -hole);
    }
    case Glyph::ArrowLeft: return std::min(Capsule(x, y, 36, 50, 62, 22, 9), Capsule(x, y, 36, 50, 62, 78, 9));
    case Glyph::ArrowRight: return std::min(Capsule(x, y, 64, 50, 38, 22, 9), Capsule(x, y, 64, 50, 38, 78, 9));
  }
  return 1;
}

}  // namespace

Canvas DrawGlyph(Glyph glyph, int size) {
  Canvas c(size, size);
  const float scale = 100.0f / static_cast<float>(size);
  // At size 128 the scale is 0.78, so pixel 64 lands on 50. Dividing by the scale gives the
  // distance in pixels, which the soft edge is measured in.
  c.Fill([&](float x, float y) { return shapes::Coverage(GlyphDistance(glyph, x * scale, y * scale) / scale); }, Hex(0xFFFFFF),
         shapes::All(c));
  return c;
}

Canvas DrawTile(int size, float radiusShare) {
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  const float r = s * radiusShare;
  c.Fill(shapes::RoundedRect(0, 0, s, s, r), shapes::VerticalGradient(Hex(0xFFFFFF), Hex(0xE9EDF8), 0, s), shapes::All(c));
  c.Fill(shapes::RoundedFrame(0, 0, s, s, r, s * 0.025f), Hex(0xD5DBEE), shapes::All(c));
  c.Fill([&](float x, float y) { return shapes::RoundedRect(s * 0.06f, s * 0.05f, s * 0.88f, s * 0.4f, r * 0.8f)(x, y) * 0.6f; },
         Hex(0xFFFFFF), shapes::All(c));
  return c;
}

}  // namespace assetgen
