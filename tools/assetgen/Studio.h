#pragma once
// What every picture recipe draws with: the emoji font, a seeded random source, and the
// small steps the recipes share (an emoji with its shadow, a shape's soft shadow, a vignette).
#include <cstdint>
#include <random>
#include <string>

#include "Canvas.h"
#include "EmojiFont.h"

namespace assetgen {

class Studio {
 public:
  explicit Studio(EmojiFont& emoji) : m_emoji(emoji) {}

  // The emoji `codepoint` centred on (cx, cy), `size` pixels wide. False when the font lacks it.
  bool Emoji(Canvas& canvas, char32_t codepoint, float cx, float cy, float size, float opacity = 1, bool shadow = true);
  // A soft shadow of `shape` (a coverage over the whole canvas) under where it will be drawn.
  static void ShadowOf(Canvas& canvas, const Canvas::Coverage& shape, float dy, float blur, float opacity);
  // Darker towards the edges, as a lens sees a lit table.
  static void Vignette(Canvas& canvas, float strength);
  // Fine grain, so large gradients do not band.
  static void Grain(Canvas& canvas, std::uint32_t seed, float amount);

  // A random source seeded by a name: the same picture on every build.
  static std::mt19937 RandomFor(const std::string& name);
  EmojiFont& emoji() { return m_emoji; }

 private:
  EmojiFont& m_emoji;
};

}  // namespace assetgen
