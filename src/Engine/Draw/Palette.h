#pragma once
// The game's palette as the drawing code uses it, and small colour helpers.
#include <algorithm>
#include <cmath>

#include "Engine/Core/Geometry.h"

namespace engine::draw::palette {

constexpr Color Ground{46, 59, 115, 255};    // deep blue, screens' ground
constexpr Color Ink{45, 47, 74, 255};        // body text
constexpr Color Go{39, 174, 96, 255};        // green: go, confirm, on
constexpr Color Light{232, 236, 248, 255};   // secondary buttons
constexpr Color Bars{8, 9, 20, 255};         // the letter-box bars
constexpr Color Placeholder{128, 132, 160, 255};

inline unsigned char Channel(float value) { return static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L)); }

// Darker (factor < 1) or lighter (factor > 1), alpha kept.
inline Color Shade(Color color, float factor) {
  return Color{Channel(color.r * factor), Channel(color.g * factor), Channel(color.b * factor), color.a};
}

inline Color Faded(Color color, float alpha) { return Color{color.r, color.g, color.b, Channel(color.a * alpha)}; }

// Most of the way to grey: how a control that cannot be used looks.
inline Color Greyed(Color color) {
  const float grey = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
  auto mix = [grey](unsigned char channel) { return Channel(grey + (channel - grey) * 0.3f); };
  return Color{mix(color.r), mix(color.g), mix(color.b), color.a};
}

inline bool IsLight(Color color) { return color.r > 225 && color.g > 225 && color.b > 225; }

}  // namespace engine::draw::palette
