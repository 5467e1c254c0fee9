#pragma once
// The cards: faces (an emoji on a rounded card framed in its set's colour) and backs (a
// pattern in the back's colours around a medallion).
#include <cstddef>
#include <vector>

#include "Studio.h"

namespace assetgen {

constexpr int CardWidth = 230;
constexpr int CardHeight = 300;

struct CardSet {
  const char* prefix;  // "animal", "vege", "school", "party"
  Colour frame;
  Colour spot;
  // Sixteen faces; each entry lists emoji to try in order (the font may lack newer ones).
  std::vector<std::vector<char32_t>> faces;
};
const std::vector<CardSet>& CardSets();

enum class BackPattern { Diamonds, Dots, Stripes, Waves, Facets, Zigzag, Stars };

struct CardBackLook {
  Colour top;
  Colour bottom;
  Colour pattern;
  Colour trim;
  BackPattern kind;
  char32_t emblem = 0;  // an emoji in the medallion, or 0 for the game's own mark
};

Canvas DrawCardFace(Studio& studio, const CardSet& set, char32_t face);
// The colour-blind-safe face of the set at `setIndex` (0..3 in CardSets' order): a colour from
// a palette safe for every kind of colour blindness, and — so that colour is never the only
// tell — each set's own medallion shape (disc, square, diamond, star) and own ground pattern
// (dots, stripes, checks, zigzags).
Canvas DrawDistinctCardFace(Studio& studio, std::size_t setIndex, char32_t face);
Canvas DrawCardBack(Studio& studio, const CardBackLook& look);
// Two cards, one turned: the game's mark (logo, icons, card backs).
void DrawPairMark(Canvas& canvas, float cx, float cy, float size, Colour back, Colour face);

}  // namespace assetgen
