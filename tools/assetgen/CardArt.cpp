/*
 * Draws every card as a stack of fills on a new canvas, where later fills cover earlier ones:
 * shadow, body, ground, medallion and frame, with the emoji on top of them. Shapes and patterns
 * are functions from a pixel position to a coverage, so multiplying two of them clips one to the
 * other. The faces and the back take their outline from one helper and inset their frames from the
 * same two constants, so they line up with each other. The look tables are built once and then
 * only read.
 */
#include "CardArt.h"

#include <cmath>
#include <numbers>

#include "Noise.h"
#include "Shapes.h"

namespace assetgen {
namespace {

constexpr float Margin = 8;
constexpr float Radius = 26;

Canvas::Coverage CardBody() {
  // The body covers x 8 to 222 and y 5 to 289, which leaves 11 pixels below it but only 5 above.
  // Its middle is therefore at y 147, and the drawing functions subtract 3 from half the height to
  // centre things on it.
  return shapes::RoundedRect(Margin, Margin - 3, CardWidth - 2 * Margin, CardHeight - 2 * Margin, Radius);
}

// The line patterns fold the position into one period with fmod, take the distance to the middle
// of that period and subtract half the line's width, which gives a signed distance that is
// negative inside. Adding 600 keeps the folded value positive on a card, as fmod takes the sign of
// its first argument; it also shifts the pattern's phase.
float PatternCoverage(BackPattern kind, float x, float y) {
  using std::abs;
  switch (kind) {
    case BackPattern::Diamonds: {
      // u and v run across the two diagonals. x + y grows 1.41 times as fast as the real distance
      // across a diagonal, so the 1.6 below makes lines about 2.3 pixels wide, not 3.2.
      const float u = std::fmod(abs(x + y), 36.0f), v = std::fmod(abs(x - y + 600), 36.0f);
      return shapes::Coverage(std::min(abs(u - 18), abs(v - 18)) - 1.6f);
    }
    case BackPattern::Dots: {
      const float row = std::floor(y / 26);
      // Odd rows move by half a cell. For x 20, y 30 the row is 1, the shift 13 and the centre of
      // the cell (26, 39), which is 10.8 pixels away and so outside the dot.
      const float shift = std::fmod(row, 2.0f) * 13;
      const float cx = std::floor((x + shift) / 26) * 26 + 13 - shift;
      return shapes::Coverage(std::hypot(x - cx, y - (row * 26 + 13)) - 5.5f);
    }
    case BackPattern::Stripes: return shapes::Coverage(abs(std::fmod(x + y + 600, 28.0f) - 14) - 5);
    case BackPattern::Waves: {
      // Bending y by up to 7 pixels before the fold turns straight level lines, 24 pixels apart,
      // into waves.
      const float w = y + std::sin(x * 0.09f) * 7;
      return shapes::Coverage(abs(std::fmod(w + 600, 24.0f) - 12) - 2.5f);
    }
    case BackPattern::Facets: {
      const float n = noise::Value(x / 34, y / 34, 11);
      // The value jumps from 0.125 to 0.55 as n passes 0.5, which gives the patches a sharp
      // border, while the noise still shades each side.
      return n > 0.5f ? 0.55f + (n - 0.5f) : 0.25f * n;
    }
    case BackPattern::Zigzag: {
      const float z = y + abs(std::fmod(x + 600, 30.0f) - 15);
      return shapes::Coverage(abs(std::fmod(z + 600, 26.0f) - 13) - 3);
    }
    case BackPattern::Stars: {
      // A star of radius 8 stays well inside its 40-pixel cell, so testing the star of the pixel's
      // own cell is enough.
      const float cx = std::floor(x / 40) * 40 + 20, cy = std::floor(y / 40) * 40 + 20;
      return shapes::Star(cx, cy, 8, 3.5f, 5)(x, y);
    }
  }
  return 0;
}

}  // namespace

// Built on the first call and kept until the program ends, so a caller may hold the reference. The
// order matters: DistinctLookOf pairs its looks with these sets by index, so moving a set here
// changes its colour and shapes there.
const std::vector<CardSet>& CardSets() {
  static const std::vector<CardSet> sets{
      {"animal", Hex(0xF39C12), Hex(0xFFF1D6),
       {{0x1F436}, {0x1F431}, {0x1F42D}, {0x1F430}, {0x1F98A}, {0x1F43B}, {0x1F43C}, {0x1F428},
        {0x1F42F}, {0x1F981}, {0x1F42E}, {0x1F437}, {0x1F438}, {0x1F435}, {0x1F414}, {0x1F427}}},
      {"vege", Hex(0x27AE60), Hex(0xE2F6E8),
       {{0x1F955}, {0x1F966}, {0x1F33D}, {0x1F346}, {0x1F952}, {0x1F336}, {0x1F954}, {0x1F345},
        {0x1F9C5, 0x1F330}, {0x1F9C4, 0x1F95C}, {0x1F96C}, {0x1FAD1, 0x1F9C6}, {0x1F344}, {0x1F951},
        {0x1FADB, 0x1FAD8, 0x1F95C}, {0x1F360}}},
      {"school", Hex(0x2E86DE), Hex(0xDDEBFA),
       {{0x270F}, {0x1F4CF}, {0x1F4D0}, {0x1F4DA}, {0x1F4D3}, {0x1F392}, {0x2702}, {0x1F58D},
        {0x1F58A}, {0x1F4CE}, {0x1F9EE, 0x1F4D2}, {0x1F52C}, {0x1F30D}, {0x1F58C}, {0x1F9EA, 0x1F4D8}, {0x1F4CC}}},
      {"party", Hex(0xD6336C), Hex(0xFCE3EE),
       {{0x1F388}, {0x1F389}, {0x1F382}, {0x1F381}, {0x1F38A}, {0x1F973, 0x1F60E}, {0x1F370}, {0x1F380},
        {0x1FA85, 0x1F36C}, {0x1F9C1, 0x1F369}, {0x1F36D}, {0x1F3A9}, {0x1F3B6}, {0x1FAA9, 0x1F52E}, {0x1F37F}, {0x1F3BA}}},
  };
  return sets;
}

// Takes one code point, so choosing among a face's alternatives is left to the caller.
Canvas DrawCardFace(Studio& studio, const CardSet& set, char32_t face) {
  Canvas card(CardWidth, CardHeight);
  const auto body = CardBody();
  Studio::ShadowOf(card, body, 4, 5, 0.35f);
  const Colour white = Hex(0xFFFFFF);
  card.Fill(body, shapes::VerticalGradient(white, Mix(white, set.spot, 0.7f), 0, CardHeight), shapes::All(card));
  const float cx = CardWidth / 2.0f;
  const float cy = CardHeight / 2.0f - 3;
  // The gradient starts 30 pixels above the disc's centre, so the lighter tone sits high, as if
  // lit from above.
  card.Fill(shapes::Circle(cx, cy, 86), shapes::RadialGradient(Mix(set.spot, white, 0.3f), set.spot, cx, cy - 30, 110),
            shapes::All(card));
  card.Fill(shapes::Ring(cx, cy, 86, 2.5f), WithAlpha(set.frame, 0.35f), shapes::All(card));
  // The frame lies 7 pixels inside the body on each side (x 15 to 215, y 12 to 282), and the
  // radius shrinks by the same 7 so that both corners curve around one centre.
  card.Fill(shapes::RoundedFrame(Margin + 7, Margin + 4, CardWidth - 2 * Margin - 14, CardHeight - 2 * Margin - 14, Radius - 7, 5),
            set.frame, shapes::All(card));
  // The dots mirror each other through the card's middle: (34, 36) and (196, 258) average to (115,
  // 147). Moving one means moving the other.
  for (const auto& [px, py] : {std::pair{34.0f, 36.0f}, std::pair{CardWidth - 34.0f, CardHeight - 42.0f}}) {
    card.Fill(shapes::Circle(px, py, 6.5f), set.frame, shapes::All(card));
  }
  studio.Emoji(card, face, cx, cy, 152);
  return card;
}

namespace {

enum class Medallion { Disc, Square, Diamond, Star };
enum class Ground { Dots, Stripes, Checks, Zigzag };

struct DistinctLook {
  Colour colour;
  Medallion medallion;
  Ground ground;
};

// Okabe and Ito's colours: orange, bluish green, blue, reddish purple.
const DistinctLook& DistinctLookOf(std::size_t setIndex) {
  static const DistinctLook looks[] = {{Hex(0xE69F00), Medallion::Disc, Ground::Dots},
                                       {Hex(0x009E73), Medallion::Square, Ground::Stripes},
                                       {Hex(0x0072B2), Medallion::Diamond, Ground::Checks},
                                       {Hex(0xCC79A7), Medallion::Star, Ground::Zigzag}};
  // The index wraps, so 5 gives the look of set 1 instead of reading past the table.
  return looks[setIndex % 4];
}

float GroundCoverage(Ground ground, float x, float y) {
  using std::abs;
  switch (ground) {
    case Ground::Dots: return PatternCoverage(BackPattern::Dots, x, y);
    case Ground::Stripes: return shapes::Coverage(abs(std::fmod(y + 600, 22.0f) - 11) - 4);
    case Ground::Checks: {
      const int cell = static_cast<int>(std::floor(x / 22) + std::floor(y / 22));
      // The remainder of a negative number is negative or zero in C++, so 2 is added before the
      // second remainder: cell -3 gives -1, then 1, and counts as odd.
      return (cell % 2 + 2) % 2 == 0 ? 1.0f : 0.0f;
    }
    case Ground::Zigzag: return PatternCoverage(BackPattern::Zigzag, x, y);
  }
  return 0;
}

// The size is the disc's radius, and the other shapes are scaled to look about as large. At 88 the
// square's half side is 79.2; the diamond's is only 70.4, because turning it pushes its tips out
// to nearly 100 before rounding.
Canvas::Coverage MedallionShape(Medallion medallion, float cx, float cy, float size) {
  switch (medallion) {
    case Medallion::Disc: return shapes::Circle(cx, cy, size);
    case Medallion::Square: return shapes::RoundedRect(cx - size * 0.9f, cy - size * 0.9f, size * 1.8f, size * 1.8f, size * 0.18f);
    case Medallion::Diamond:
      return shapes::Rotated(shapes::RoundedRect(cx - size * 0.8f, cy - size * 0.8f, size * 1.6f, size * 1.6f, size * 0.12f), cx,
                             cy, std::numbers::pi_v<float> / 4);
    case Medallion::Star: return shapes::Star(cx, cy, size * 1.08f, size * 0.78f, 8);
  }
  return shapes::Circle(cx, cy, size);
}

}  // namespace

Canvas DrawDistinctCardFace(Studio& studio, std::size_t setIndex, char32_t face) {
  const DistinctLook& look = DistinctLookOf(setIndex);
  Canvas card(CardWidth, CardHeight);
  const auto body = CardBody();
  Studio::ShadowOf(card, body, 4, 5, 0.35f);
  const Colour white = Hex(0xFFFFFF);
  card.Fill(body, white, shapes::All(card));
  const Ground ground = look.ground;
  // Multiplying by the body keeps the ground off the shadow and the clear margin around the card.
  card.Fill([&](float x, float y) { return body(x, y) * GroundCoverage(ground, x, y); }, WithAlpha(look.colour, 0.3f),
            shapes::All(card));
  const float cx = CardWidth / 2.0f;
  const float cy = CardHeight / 2.0f - 3;
  // The pale medallion covers the ground behind the emoji, so the pattern does not compete with
  // the picture.
  card.Fill(MedallionShape(look.medallion, cx, cy, 88), Mix(look.colour, white, 0.78f), shapes::All(card));
  card.Fill(shapes::RoundedFrame(Margin + 7, Margin + 4, CardWidth - 2 * Margin - 14, CardHeight - 2 * Margin - 14, Radius - 7, 6),
            look.colour, shapes::All(card));
  // The set's shape again in two corners, where a fanned hand would show it.
  for (const auto& [px, py] : {std::pair{36.0f, 38.0f}, std::pair{CardWidth - 36.0f, CardHeight - 44.0f}}) {
    card.Fill(MedallionShape(look.medallion, px, py, 11), look.colour, shapes::All(card));
  }
  studio.Emoji(card, face, cx, cy, 140);
  return card;
}

// Each card turns about its own centre, 0.45 w to either side of cx, and the two overlap by a
// tenth of w before turning. At size 92, w is 46, so the centres lie 20.7 pixels from cx.
void DrawPairMark(Canvas& canvas, float cx, float cy, float size, Colour back, Colour face) {
  const float w = size * 0.5f, h = size * 0.66f, r = size * 0.08f;
  const auto behind = shapes::Rotated(shapes::RoundedRect(cx - w * 0.95f, cy - h / 2, w, h, r), cx - w * 0.45f, cy, -0.28f);
  const auto front = shapes::Rotated(shapes::RoundedRect(cx - w * 0.05f, cy - h / 2, w, h, r), cx + w * 0.45f, cy, 0.22f);
  const Box all = shapes::All(canvas);
  canvas.Fill(behind, back, all);
  canvas.Fill(shapes::Rotated(shapes::RoundedFrame(cx - w * 0.95f, cy - h / 2, w, h, r, size * 0.03f), cx - w * 0.45f, cy, -0.28f),
              WithAlpha(Hex(0xFFFFFF), 0.7f), all);
  // Cast after the back card and before the front one, so that the shadow falls on the back card
  // and the front card hides the rest.
  Studio::ShadowOf(canvas, front, size * 0.02f, size * 0.03f, 0.35f);
  canvas.Fill(front, face, all);
  // The heart uses the front card's pivot and angle, so it leans with that card; change them
  // together.
  canvas.Fill(shapes::Rotated(shapes::Heart(cx + w * 0.45f, cy, w * 0.55f), cx + w * 0.45f, cy, 0.22f), Hex(0xE74C3C), all);
}

Canvas DrawCardBack(Studio& studio, const CardBackLook& look) {
  Canvas card(CardWidth, CardHeight);
  const auto body = CardBody();
  Studio::ShadowOf(card, body, 4, 5, 0.35f);
  card.Fill(body, shapes::VerticalGradient(look.top, look.bottom, 0, CardHeight), shapes::All(card));
  // The pattern's area starts 14 pixels inside the body while the trim starts 9 inside, so the
  // pattern stays within the trim.
  const auto inside = shapes::RoundedRect(Margin + 14, Margin + 11, CardWidth - 2 * Margin - 28, CardHeight - 2 * Margin - 28, Radius - 12);
  card.Fill([&](float x, float y) { return inside(x, y) * PatternCoverage(look.kind, x, y); }, look.pattern, shapes::All(card));
  card.Fill(shapes::RoundedFrame(Margin + 9, Margin + 6, CardWidth - 2 * Margin - 18, CardHeight - 2 * Margin - 18, Radius - 8, 4),
            look.trim, shapes::All(card));
  const float cx = CardWidth / 2.0f, cy = CardHeight / 2.0f - 3;
  Studio::ShadowOf(card, shapes::Circle(cx, cy, 58), 3, 4, 0.4f);
  card.Fill(shapes::Circle(cx, cy, 58), shapes::RadialGradient(Mix(look.top, Hex(0xFFFFFF), 0.25f), look.bottom, cx, cy - 25, 80),
            shapes::All(card));
  card.Fill(shapes::Ring(cx, cy, 56, 5), look.trim, shapes::All(card));
  // An emblem of 0 skips the font altogether, and a false result from Emoji falls back to the same
  // mark, so a missing glyph does not leave the medallion bare.
  if (look.emblem == 0 || !studio.Emoji(card, look.emblem, cx, cy, 78)) {
    DrawPairMark(card, cx, cy, 92, WithAlpha(look.trim, 0.9f), Hex(0xFFFFFF));
  }
  // A gloss across the top half.
  card.Fill([&](float x, float y) { return body(x, y) * std::clamp(1 - y / (CardHeight * 0.55f), 0.0f, 1.0f) * 0.12f; },
            Hex(0xFFFFFF), shapes::All(card));
  return card;
}

}  // namespace assetgen
