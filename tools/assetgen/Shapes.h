#pragma once
// Shapes as signed distances (negative inside, in pixels), turned into anti-aliased coverage.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Canvas.h"

namespace assetgen::shapes {

inline float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

inline float RoundedBoxDistance(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float radius) {
  radius = std::min({radius, halfWidth, halfHeight});
  const float qx = std::abs(x - cx) - halfWidth + radius;
  const float qy = std::abs(y - cy) - halfHeight + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A rounded rectangle given by its corner and size.
inline Canvas::Coverage RoundedRect(float x, float y, float width, float height, float radius) {
  return [=](float px, float py) {
    return Coverage(RoundedBoxDistance(px, py, x + width / 2, y + height / 2, width / 2, height / 2, radius));
  };
}

inline Canvas::Coverage Circle(float cx, float cy, float radius) {
  return [=](float px, float py) { return Coverage(std::hypot(px - cx, py - cy) - radius); };
}

inline Canvas::Coverage Ring(float cx, float cy, float radius, float thickness) {
  return [=](float px, float py) { return Coverage(std::abs(std::hypot(px - cx, py - cy) - radius) - thickness / 2); };
}

// The outline band of a rounded rectangle, `thickness` wide, just inside its edge.
inline Canvas::Coverage RoundedFrame(float x, float y, float width, float height, float radius, float thickness) {
  return [=](float px, float py) {
    const float d = RoundedBoxDistance(px, py, x + width / 2, y + height / 2, width / 2, height / 2, radius);
    return Coverage(std::abs(d + thickness / 2) - thickness / 2);
  };
}

// A star of `points` points; `inner` is the radius of its inner corners.
inline Canvas::Coverage Star(float cx, float cy, float outer, float inner, int points, float turn = 0) {
  return [=](float px, float py) {
    const float dx = px - cx;
    const float dy = py - cy;
    const float angle = std::atan2(dy, dx) + std::numbers::pi_v<float> / 2 - turn;
    const float sector = 2 * std::numbers::pi_v<float> / static_cast<float>(points);
    float a = std::fmod(angle, sector);
    if (a < 0) a += sector;
    const float t = std::abs(a - sector / 2) / (sector / 2);  // 1 at a tip, 0 between tips
    const float edge = inner + (outer - inner) * t * t;
    return Coverage(std::hypot(dx, dy) - edge);
  };
}

// A heart of about `size` pixels across, its point at the bottom.
inline Canvas::Coverage Heart(float cx, float cy, float size) {
  return [=](float px, float py) {
    const float x = (px - cx) / size * 2.6f;
    const float y = -(py - cy) / size * 2.6f + 0.25f;
    const float a = x * x + y * y - 1;
    const float f = a * a * a - x * x * y * y * y;  // negative inside
    return std::clamp(0.5f - f * size * 0.35f, 0.0f, 1.0f);
  };
}

// `shape` turned by `angle` radians about (cx, cy).
inline Canvas::Coverage Rotated(Canvas::Coverage shape, float cx, float cy, float angle) {
  const float c = std::cos(-angle);
  const float s = std::sin(-angle);
  return [=](float px, float py) {
    const float dx = px - cx;
    const float dy = py - cy;
    return shape(cx + dx * c - dy * s, cy + dx * s + dy * c);
  };
}

inline Canvas::Paint VerticalGradient(Colour top, Colour bottom, float y0, float y1) {
  return [=](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); };
}

inline Canvas::Paint RadialGradient(Colour centre, Colour edge, float cx, float cy, float radius) {
  return [=](float x, float y) { return Mix(centre, edge, std::hypot(x - cx, y - cy) / radius); };
}

inline Box All(const Canvas& canvas) { return Box{0, 0, static_cast<float>(canvas.width()), static_cast<float>(canvas.height())}; }

}  // namespace assetgen::shapes
