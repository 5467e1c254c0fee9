/*
 * Builds small pictures by layering fills on a clear canvas, mostly a shadow, a lit shape and then
 * an emoji from the studio. Sizes and positions are fractions of the side where the caller chooses
 * the size, and plain pixels where the canvas is fixed. The logo borrows the two-card mark from
 * the card drawing, while the notification mark redraws it in one colour. The generic icon picks
 * its emoji by searching the path for known words.
 */
#include "IconArt.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "CardArt.h"
#include "Shapes.h"

namespace assetgen {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Words a path may hold, and the emoji that says them.
char32_t EmojiForPath(const std::string& path) {
  static const std::vector<std::pair<const char*, char32_t>> words{
      {"gold", 0x1FA99},   {"coin", 0x1FA99},    {"energy", 0x26A1},    {"trophy", 0x1F3C6},  {"star", 0x2B50},
      {"lock", 0x1F512},   {"check", 0x2705},    {"tick", 0x2705},      {"close", 0x274C},    {"setting", 0x2699},
      {"option", 0x2699},  {"gear", 0x2699},     {"shop", 0x1F6D2},     {"store", 0x1F6CD},   {"home", 0x1F3E0},
      {"left", 0x25C0},    {"back", 0x25C0},     {"right", 0x25B6},     {"play", 0x25B6},     {"pause", 0x23F8},
      {"music", 0x1F3B5},  {"sound", 0x1F50A},   {"info", 0x2139},      {"help", 0x2753},     {"gift", 0x1F381},
      {"reward", 0x1F381}, {"daily", 0x1F4C5},   {"calendar", 0x1F4C5}, {"profile", 0x1F464}, {"avatar", 0x1F464},
      {"user", 0x1F464},   {"mail", 0x2709},     {"support", 0x1F4AC},  {"video", 0x1F3AC},   {"ads", 0x1F3AC},
      {"heart", 0x1F496},  {"achiev", 0x1F3C5},  {"medal", 0x1F3C5},    {"leader", 0x1F4CA},  {"rank", 0x1F4CA},
      {"clock", 0x23F1},   {"timer", 0x23F1},    {"time", 0x23F1},      {"frag", 0x1F9E9},    {"event", 0x1F389},
      {"campaign", 0x1F5FA}, {"free", 0x1F0CF},  {"card", 0x1F0CF},     {"about", 0x2139},    {"rate", 0x2B50},
      {"language", 0x1F310}, {"flag", 0x1F3F3},  {"login", 0x1F511},    {"link", 0x1F517},    {"cheat", 0x1F6E0},
  };
  // The first word in table order wins, wherever it stands in the path: "shop/gold" gives the
  // emoji of "gold". The search is case-sensitive and also matches inside longer words, so a new
  // entry's place in the table matters.
  for (const auto& [word, emoji] : words) {
    if (path.find(word) != std::string::npos) return emoji;
  }
  // With no match, the path gets the same emoji as "card".
  return 0x1F0CF;
}

}  // namespace

Canvas DrawBadge(Studio& studio, char32_t emoji, Colour disc, int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  // A radius of 0.44 leaves 6 percent of the side free all round; at 128 that is about 7.7 pixels,
  // in which the shadow can show.
  const auto circle = shapes::Circle(s / 2, s / 2, s * 0.44f);
  Studio::ShadowOf(c, circle, s * 0.03f, s * 0.04f, 0.3f);
  c.Fill(circle, shapes::RadialGradient(Mix(disc, Hex(0xFFFFFF), 0.45f), disc, s * 0.42f, s * 0.35f, s * 0.6f), shapes::All(c));
  c.Fill(shapes::Ring(s / 2, s / 2, s * 0.42f, s * 0.035f), WithAlpha(Hex(0xFFFFFF), 0.7f), shapes::All(c));
  studio.Emoji(c, emoji, s / 2, s / 2, s * 0.56f);
  return c;
}

Canvas DrawShopPicture(Studio& studio, char32_t main, char32_t second, Colour glow) {
  Canvas c(256, 256);
  c.Fill([](float x, float y) {
    const float a = std::atan2(y - 128, x - 128);
    // Ten rays; the factor must be whole, or a seam would show on the left, where atan2 jumps from
    // pi to -pi.
    const float ray = 0.5f + 0.5f * std::cos(a * 10);
    // Falls from 1 in the middle to 0 at 128 pixels, so the rays die out at the canvas edge and
    // the corners stay clear.
    const float fade = std::clamp(1 - std::hypot(x - 128, y - 128) / 128, 0.0f, 1.0f);
    return ray * fade * 0.55f;
  }, glow, shapes::All(c));
  // The gradient runs to fully clear at 90, just past the disc's radius of 86, so hardly any rim
  // shows.
  c.Fill(shapes::Circle(128, 128, 86), shapes::RadialGradient(WithAlpha(Hex(0xFFFFFF), 0.8f), WithAlpha(glow, 0), 128, 128, 90),
         shapes::All(c));
  studio.Emoji(c, main, 120, 130, 150);
  // Drawn after the main emoji, so it overlaps that picture's lower right; 0 means there is no
  // second one.
  if (second != 0) studio.Emoji(c, second, 190, 188, 70);
  return c;
}

Canvas DrawFragment(Studio& studio, Colour colour, char32_t motif) {
  Canvas c(128, 128);
  // A puzzle piece: a square with a knob on two sides and a notch on the others.
  const auto piece = [](float x, float y) {
    const float square = shapes::RoundedBoxDistance(x, y, 60, 68, 34, 34, 8);
    const float knobRight = std::hypot(x - 100, y - 68) - 13;
    const float knobTop = std::hypot(x - 60, y - 28) - 13;
    const float notchLeft = -(std::hypot(x - 26, y - 68) - 11);
    const float notchBottom = -(std::hypot(x - 60, y - 102) - 11);
    // The knobs are joined to the square first and the notches cut afterwards. The square spans x
    // 26 to 94 and y 34 to 102: the knobs' centres lie 6 pixels outside its right and top edges,
    // and the notches' centres lie on its left and bottom edges.
    const float d = std::max({std::min({square, knobRight, knobTop}), notchLeft, notchBottom});
    return shapes::Coverage(d);
  };
  Studio::ShadowOf(c, piece, 3, 4, 0.35f);
  c.Fill(piece, shapes::RadialGradient(Mix(colour, Hex(0xFFFFFF), 0.35f), colour, 50, 50, 90), shapes::All(c));
  // Lights pixels inside the piece whose neighbour 3 right and 3 down is outside, which gives a
  // thin rim along the right and lower edges. The two factors of 0.6 multiply to a strength of
  // 0.36.
  c.Fill([&piece](float x, float y) { return piece(x, y) * (piece(x + 3, y + 3) < 0.5f ? 0.6f : 0.0f); }, WithAlpha(Hex(0xFFFFFF), 0.6f), shapes::All(c));
  studio.Emoji(c, motif, 60, 68, 46);
  return c;
}

Canvas DrawLogo(Studio& studio, int size) {
  (void)studio;
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  const auto tile = shapes::RoundedRect(s * 0.04f, s * 0.04f, s * 0.92f, s * 0.92f, s * 0.22f);
  Studio::ShadowOf(c, tile, s * 0.02f, s * 0.03f, 0.35f);
  c.Fill(tile, shapes::VerticalGradient(Hex(0x4CD586), Hex(0x1E8E5A), 0, s), shapes::All(c));
  // The gloss fades from 0.2 at the top to nothing halfway down, and multiplying by the tile keeps
  // it inside the rounded corners.
  c.Fill([&tile, s](float x, float y) { return tile(x, y) * std::clamp(1 - y / (s * 0.5f), 0.0f, 1.0f) * 0.2f; }, Hex(0xFFFFFF), shapes::All(c));
  DrawPairMark(c, s * 0.5f, s * 0.52f, s * 0.78f, Hex(0x2E3B73), Hex(0xFFFFFF));
  return c;
}

Canvas DrawNotificationMark(int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  const float w = s * 0.36f, h = s * 0.5f;
  const Box all = shapes::All(c);
  // Only an outline for the back card: in a single colour, two filled cards would run together
  // where they overlap.
  c.Fill(shapes::Rotated(shapes::RoundedFrame(s * 0.16f, s * 0.24f, w, h, s * 0.06f, s * 0.06f), s * 0.34f, s * 0.5f, -0.28f), Hex(0xFFFFFF), all);
  c.Fill(shapes::Rotated(shapes::RoundedRect(s * 0.46f, s * 0.24f, w, h, s * 0.06f), s * 0.64f, s * 0.5f, 0.22f), Hex(0xFFFFFF), all);
  return c;
}

Canvas DrawSpinner(int size) {
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  // Ten dots 36 degrees apart, starting at the right and going clockwise, as y grows downwards.
  // From first to last the radius grows from 0.04 to 0.085 of the side and the alpha from 0.25 to
  // 0.925, so the ring reads as a head with a fading tail.
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) * 2 * Pi / 10;
    const float x = s / 2 + std::cos(a) * s * 0.36f, y = s / 2 + std::sin(a) * s * 0.36f;
    c.Fill(shapes::Circle(x, y, s * (0.04f + 0.005f * static_cast<float>(i))),
           WithAlpha(Hex(0xFFFFFF), 0.25f + 0.075f * static_cast<float>(i)), shapes::All(c));
  }
  return c;
}

// The path is only searched for words here; no file is opened.
Canvas DrawGenericIcon(Studio& studio, const std::string& path) {
  Canvas c(160, 160);
  const auto tile = shapes::RoundedRect(8, 8, 144, 144, 36);
  Studio::ShadowOf(c, tile, 3, 4, 0.3f);
  c.Fill(tile, shapes::VerticalGradient(Hex(0xFFFFFF), Hex(0xE8ECF8), 0, 160), shapes::All(c));
  studio.Emoji(c, EmojiForPath(path), 80, 80, 92);
  return c;
}

}  // namespace assetgen
