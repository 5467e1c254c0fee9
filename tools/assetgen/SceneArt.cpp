#include "SceneArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "Noise.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// The scene size as float, so that divisions such as W / 7 keep their fraction.
constexpr float W = SceneWidth;
constexpr float H = SceneHeight;
constexpr float Pi = std::numbers::pi_v<float>;

// Each call advances the caller's generator, so adding, removing or reordering calls changes the
// values of everything drawn after them in the same picture.
float Uniform(std::mt19937& random, float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

void Table(Canvas& c) {
  c.Fill(shapes::RadialGradient(Hex(0x2FA563), Hex(0x0F4A2A), W / 2, H / 2, 820));
  c.Fill([](float x, float y) { return 0.10f * noise::Fractal(x / 3, y / 3, 5, 2); }, Hex(0x000000), shapes::All(c));
  // The wooden rim of the table.
  const auto felt = shapes::RoundedRect(30, 30, W - 60, H - 60, 46);
  // The noise is stretched ten times further along x than along y, which turns it into horizontal
  // wood grain.
  c.Fill([&](float x, float y) { return 1 - felt(x, y); },
         [](float x, float y) { return Mix(Hex(0x8B5A2B), Hex(0x5C3A1A), noise::Fractal(x / 60, y / 6, 9)); }, shapes::All(c));
  c.Fill(shapes::RoundedFrame(30, 30, W - 60, H - 60, 46, 6), WithAlpha(Hex(0x000000), 0.35f), shapes::All(c));
  c.Fill(shapes::RoundedFrame(58, 58, W - 116, H - 116, 30, 2), WithAlpha(Hex(0xF7E7A1), 0.35f), shapes::All(c));
}

// Paints a green ground, then blades, then flowers, so that the flowers lie on top of the grass.
void Grass(Canvas& c, std::mt19937& random) {
  c.Fill(shapes::VerticalGradient(Hex(0x8EDB5A), Hex(0x3C9A35), 0, H));
  c.Fill([](float x, float y) { return 0.25f * noise::Fractal(x / 90, y / 90, 3); }, Hex(0x2E7D32), shapes::All(c));
  for (int i = 0; i < 2600; ++i) {
    const float x = Uniform(random, 0, W), y = Uniform(random, 0, H), length = Uniform(random, 10, 22);
    const float lean = Uniform(random, -0.5f, 0.5f);
    const Colour blade = Mix(Hex(0x2E8B3A), Hex(0xB5E76B), Uniform(random, 0, 1));
    // The blade stands on (x, y) and turns about that foot. Its box reaches 24 up, more than the
    // longest blade of 22, and 14 to each side to leave room for the lean.
    c.Fill(shapes::Rotated(shapes::RoundedRect(x - 1.2f, y - length, 2.4f, length, 1.2f), x, y, lean), WithAlpha(blade, 0.8f),
           Box{x - 14, y - 24, x + 14, y + 2});
  }
  for (int i = 0; i < 70; ++i) {
    const float x = Uniform(random, 0, W), y = Uniform(random, 0, H);
    // The colours take turns by index: flower 0 is white, 1 yellow, 2 pink, 3 white again.
    const Colour petal = i % 3 == 0 ? Hex(0xFFFFFF) : (i % 3 == 1 ? Hex(0xFFE066) : Hex(0xFF8FB1));
    for (int k = 0; k < 5; ++k) {
      // Five petals, 72 degrees apart. Each lies 4.5 from the middle with radius 3.6, so it
      // reaches 8.1 and stays inside the box of 10.
      const float a = static_cast<float>(k) * 2 * Pi / 5;
      c.Fill(shapes::Circle(x + std::cos(a) * 4.5f, y + std::sin(a) * 4.5f, 3.6f), petal, Box{x - 10, y - 10, x + 10, y + 10});
    }
    // Painted after the petals to cover the place where they meet.
    c.Fill(shapes::Circle(x, y, 2.6f), Hex(0xF39C12), Box{x - 4, y - 4, x + 4, y + 4});
  }
}

// Paints sky and sun, then three ranges of hills with trees from back to front, so that nearer
// ones hide those behind.
void TreeDown(Canvas& c, std::mt19937& random) {
  c.Fill(shapes::VerticalGradient(Hex(0x9ED8F7), Hex(0xF1FAFF), 0, H * 0.7f));
  c.Fill(shapes::Circle(W * 0.82f, H * 0.2f, 60), Hex(0xFFF3B0), shapes::All(c));
  c.Fill(shapes::Circle(W * 0.82f, H * 0.2f, 90), WithAlpha(Hex(0xFFF3B0), 0.3f), shapes::All(c));
  const Colour layers[3] = {Hex(0x9CCC9C), Hex(0x5FA35F), Hex(0x2F6B3A)};
  for (int layer = 0; layer < 3; ++layer) {
    // The ranges start at 0.62, 0.74 and 0.86 of the height. Larger y is lower in the picture, so
    // each nearer range sits further down.
    const float base = H * (0.62f + 0.12f * static_cast<float>(layer));
    c.Fill([&](float x, float y) { return y > base + 28 * std::sin(x / (160 - 30 * layer) + static_cast<float>(layer)) ? 1.0f : 0.0f; },
           layers[layer], shapes::All(c));
    for (int i = 0; i < 16 + 6 * layer; ++i) {
      // Trees may stand up to 40 outside the canvas, so some are cut by its edge. The nearest
      // layer is scaled by 1.7.
      const float x = Uniform(random, -40, W + 40), size = Uniform(random, 40, 70) * (1 + 0.35f * static_cast<float>(layer));
      // Repeats the hill's own curve from the fill above, with 10 added to sink the foot into the
      // ground. Both formulas must change together, or the trees would float or be buried.
      const float y = base + 28 * std::sin(x / (160 - 30 * layer) + static_cast<float>(layer)) + 10;
      const Colour tree = Mix(layers[layer], Hex(0x123B1E), 0.35f);
      c.Fill(shapes::RoundedRect(x - size * 0.07f, y - size * 0.4f, size * 0.14f, size * 0.5f, 3), Hex(0x5D4037), Box{x - size, y - size * 2, x + size, y + 20});
      // Three triangles, each 0.75 of the size high and starting 0.45 above the one below, so
      // neighbours overlap by 0.3. The lowest ends 0.15 above the foot and leaves part of the
      // trunk visible.
      for (int tier = 0; tier < 3; ++tier) {
        const float top = y - size * (0.9f + 0.45f * static_cast<float>(tier));
        const float half = size * (0.62f - 0.14f * static_cast<float>(tier));
        c.Fill([=](float px, float py) {
                 // Runs from 0 at the tip to 1 at the bottom edge, and the allowed half width
                 // grows with it. With half at 40, the triangle is 20 wide to each side at t =
                 // 0.5.
                 const float t = (py - top) / (size * 0.75f);
                 return (t >= 0 && t <= 1 && std::abs(px - x) <= half * t) ? 1.0f : 0.0f;
               },
               tree, Box{x - size, y - size * 2.5f, x + size, y});
      }
    }
  }
}

// Splits the height into six planks, colours each pixel by its plank and grain, then draws seams
// and nails over them.
void Wood(Canvas& c) {
  const float plank = H / 6;
  c.Fill([plank](float x, float y) {
    const int row = static_cast<int>(y / plank);
    // Noise shifts y before the sine, so the straight bands bend into grain. The plank's number is
    // part of the seed, which keeps the grain from running on across a seam.
    const float grain = std::sin((y + noise::Fractal(x / 240, y / 30, static_cast<std::uint32_t>(row + 3)) * 60) * 0.35f);
    // Sampled by row alone, so one plank has a single base tone.
    const Colour base = Mix(Hex(0xC68B59), Hex(0xA86B3C), noise::Value(static_cast<float>(row) * 3.1f, 0.5f, 21));
    // The sine lies between -1 and 1, so the dark share stays between 0.04 and 0.32.
    return Mix(base, Hex(0x7A4A24), 0.18f + 0.14f * grain);
  });
  for (int row = 1; row < 6; ++row) {
    const float y = plank * static_cast<float>(row);
    c.Fill(shapes::RoundedRect(0, y - 2, W, 4, 2), WithAlpha(Hex(0x3E2210), 0.6f), shapes::All(c));
    // Odd seams start 240 further right, half of the spacing of 480, so the nails are staggered:
    // 90, 570 and so on for even rows, 330, 810 and so on for odd ones.
    for (float x = 90 + static_cast<float>(row % 2) * 240; x < W; x += 480) {
      c.Fill(shapes::Circle(x, y - plank / 2, 4), Hex(0x5A3A1F), shapes::All(c));
    }
  }
}

void Comic(Canvas& c) {
  const float cx = W / 2, cy = H / 2;
  c.Fill([=](float x, float y) {
    const float a = std::atan2(y - cy, x - cx);
    // Adding Pi moves the angle to the range 0 to 2 Pi, and wedges of Pi / 12 make 24 rays. The
    // number is even, so the colours still alternate where the circle closes.
    return (static_cast<int>(std::floor((a + Pi) / (Pi / 12))) % 2 == 0) ? Hex(0xFFD23F) : Hex(0xFFB627);
  });
  c.Fill([=](float x, float y) {
    // Distance from the centre, reaching 1 at 760 units. It scales the halftone dots: at 380 units
    // the radius is 3.75, and at the centre it is 0.
    const float d = std::hypot(x - cx, y - cy) / 760;
    // Position inside a cell of 18 by 18, measured from the cell's middle, which repeats one dot
    // over the whole canvas.
    const float gx = std::fmod(x, 18.0f) - 9, gy = std::fmod(y, 18.0f) - 9;
    return shapes::Coverage(std::hypot(gx, gy) - 7.5f * d);
  }, WithAlpha(Hex(0xE94F37), 0.5f), shapes::All(c));
}

void Futuristic(Canvas& c, std::mt19937& random) {
  const float horizon = H * 0.45f;
  c.Fill(shapes::VerticalGradient(Hex(0x070B24), Hex(0x2A0E61), 0, horizon));
  c.Fill([=](float, float y) { return y > horizon ? 1.0f : 0.0f; }, shapes::VerticalGradient(Hex(0x1B0A3F), Hex(0x050510), horizon, H), shapes::All(c));
  for (int i = 0; i < 160; ++i) {
    // Stars stop 10 above the horizon, so their radius of at most 1.8 does not touch the floor.
    const float x = Uniform(random, 0, W), y = Uniform(random, 0, horizon - 10);
    c.Fill(shapes::Circle(x, y, Uniform(random, 0.6f, 1.8f)), WithAlpha(Hex(0xFFFFFF), Uniform(random, 0.4f, 1)), Box{x - 3, y - 3, x + 3, y + 3});
  }
  // A neon floor running to the horizon.
  c.Fill([=](float x, float y) {
    if (y <= horizon) return 0.0f;
    // Perspective by division: 100 at one unit below the horizon, but 2 at 99 units below. The
    // grid lines crowd together in the distance and spread out towards the viewer.
    const float depth = 200 / (y - horizon + 1);
    // A wave that is 1 where depth * 6 is a whole number and 0 halfway between, so the threshold
    // below turns its peaks into lines.
    const float row = std::abs(std::fmod(depth * 6, 1.0f) - 0.5f) * 2;
    // The half in 100.5 puts the middle of a lane, not a line, at the centre of the picture.
    const float column = std::abs(std::fmod((x - W / 2) * depth / 40 + 100.5f, 1.0f) - 0.5f) * 2;
    const float line = std::max(std::clamp((row - 0.92f) * 12, 0.0f, 1.0f), std::clamp((column - 0.9f) * 10, 0.0f, 1.0f));
    // Fades the grid in over the first 80 units, since the lines near the horizon are too dense to
    // draw apart. At 40 units below they have half strength.
    return line * std::clamp((y - horizon) / 80, 0.0f, 1.0f);
  }, Hex(0x00E5FF), shapes::All(c));
  // The glow weakens equally above and below the horizon, to about a third of its strength after
  // 30 units.
  c.Fill([=](float, float y) { return std::exp(-std::abs(y - horizon) / 30) * 0.8f; }, Hex(0xFF2FD6), shapes::All(c));
}

void Watercolor(Canvas& c, std::mt19937& random) {
  c.Fill([](float x, float y) { return Mix(Hex(0xFBF7EF), Hex(0xEFE6D6), noise::Fractal(x / 200, y / 200, 4)); });
  const Colour paints[] = {Hex(0x8EC5FC), Hex(0xE0C3FC), Hex(0xFFB199), Hex(0xA8E6CF), Hex(0xFFD3B6), Hex(0xFF8B94)};
  for (int i = 0; i < 16; ++i) {
    // A blot may spread beyond r because noise moves its edge, which is why its box reaches 1.4
    // times r.
    const float x = Uniform(random, 0, W), y = Uniform(random, 0, H), r = Uniform(random, 90, 220);
    // The 6 must equal the number of paints above.
    const Colour paint = paints[i % 6];
    // A seed for each blot (3, 20, 37 and so on), so no two share the same ragged outline.
    const auto seed = static_cast<std::uint32_t>(i * 17 + 3);
    c.Fill([=](float px, float py) {
      // Distance as a share of the radius, disturbed by noise; 1 marks the edge. Coverage is 0.35
      // inside and climbs from d = 0.8, giving 0.525 at 0.9 and nearly 0.7 at the edge.
      const float d = std::hypot(px - x, py - y) / r + (noise::Fractal(px / 60, py / 60, seed) - 0.5f) * 0.5f;
      if (d >= 1) return 0.0f;
      return 0.35f + 0.35f * std::clamp((d - 0.8f) * 5, 0.0f, 1.0f);  // darker at the rim, as paint dries
    }, paint, Box{x - r * 1.4f, y - r * 1.4f, x + r * 1.4f, y + r * 1.4f});
  }
}

// `clear`: a part of the picture kept free of the sky's particles (where a title goes).
void Sky(Canvas& c, const Season& season, std::mt19937& random, int count, std::optional<Box> clear = std::nullopt) {
  for (int i = 0; i < count; ++i) {
    const float x = Uniform(random, 0, static_cast<float>(c.width())), y = Uniform(random, 0, static_cast<float>(c.height()));
    const float s = Uniform(random, 0.6f, 1.4f);
    const Box near{x - 24, y - 24, x + 24, y + 24};
    if (clear && near.x1 > clear->x0 && near.x0 < clear->x1 && near.y1 > clear->y0 && near.y0 < clear->y1) continue;
    switch (season.sky) {
      case Season::Sky::Snow: c.Fill(shapes::Circle(x, y, 3 * s), WithAlpha(Hex(0xFFFFFF), 0.8f), near); break;
      case Season::Sky::Stars: c.Fill(shapes::Star(x, y, 6 * s, 2.4f * s, 4), WithAlpha(Hex(0xFFF6C8), 0.85f), near); break;
      case Season::Sky::Dots: c.Fill(shapes::Circle(x, y, 4 * s), WithAlpha(i % 2 ? Hex(0xFFFFFF) : Hex(0xFFE066), 0.7f), near); break;
      case Season::Sky::Hearts: c.Fill(shapes::Heart(x, y, 16 * s), WithAlpha(Hex(0xFFFFFF), 0.55f), near); break;
      case Season::Sky::Bubbles: c.Fill(shapes::Ring(x, y, 7 * s, 2), WithAlpha(Hex(0xE0FBFF), 0.6f), near); break;
      case Season::Sky::Leaves:
        c.Fill(shapes::Rotated(shapes::RoundedRect(x - 8 * s, y - 3 * s, 16 * s, 6 * s, 3 * s), x, y, s * 2), WithAlpha(Hex(0xDFF5C6), 0.6f), near);
        break;
      case Season::Sky::Gold: c.Fill(shapes::Star(x, y, 7 * s, 2.6f * s, 4), WithAlpha(Hex(0xFFF1A8), 0.9f), near); break;
    }
  }
}

// Fills the whole canvas, so it must run before anything else is painted on it.
void SeasonGround(Canvas& c, const Season& season) {
  c.Fill(shapes::VerticalGradient(season.top, season.bottom, 0, static_cast<float>(c.height())));
  c.Fill([](float x, float y) { return 0.12f * noise::Fractal(x / 150, y / 150, 8); }, Hex(0xFFFFFF), shapes::All(c));
}

}  // namespace

// Built once on the first call and kept for the life of the program, so references to its entries
// stay valid; the image recipes rely on that. The words are parts of resource paths and random
// keys. The first decoration is the main one, and the banner reads the first three, so no entry
// may have fewer.
const std::vector<Season>& Seasons() {
  using Sky = Season::Sky;
  static const std::vector<Season> seasons{
      {"christmas", Hex(0x145A32), Hex(0x0B3D23), {0x1F384, 0x2744, 0x1F381, 0x2B50, 0x1F385}, Sky::Snow},
      {"easter", Hex(0xFFE3EC), Hex(0xD8F3F5), {0x1F95A, 0x1F423, 0x1F337, 0x1F430, 0x1F33C}, Sky::Dots},
      {"newyear", Hex(0x0B1D51), Hex(0x3A1C71), {0x1F386, 0x1F387, 0x1F942, 0x2728, 0x1F389}, Sky::Stars},
      {"chineselunar", Hex(0xB71C1C), Hex(0x7F0000), {0x1F3EE, 0x1F9E7, 0x1F409, 0x1F38A, 0x1F3EE}, Sky::Gold},
      {"hallowen", Hex(0x2B0F4C), Hex(0x12051F), {0x1F383, 0x1F987, 0x1F47B, 0x1F578, 0x1F36C}, Sky::Stars},
      {"valentine", Hex(0xFF8FA3), Hex(0xF9C6CF), {0x1F496, 0x1F48C, 0x1F339, 0x1F498, 0x1F36B}, Sky::Hearts},
      {"earth", Hex(0x3FA34D), Hex(0x1D6F8C), {0x1F30D, 0x1F331, 0x1F333, 0x1F98B, 0x1F33B}, Sky::Leaves},
      {"ocean", Hex(0x0096C7), Hex(0x023E8A), {0x1F420, 0x1F419, 0x1F41A, 0x1F433, 0x1F42C}, Sky::Bubbles},
      {"goldrush", Hex(0xF7B733), Hex(0xE5541B), {0x1F4B0, 0x1FA99, 0x1F48E, 0x1F451, 0x2B50}, Sky::Gold},
  };
  return seasons;
}

Canvas DrawScenery(Studio& studio, Scenery scenery) {
  (void)studio;
  Canvas c(SceneWidth, SceneHeight);
  // The key contains the enum's number, so reordering the Scenery values changes the keys and with
  // them the random details.
  auto random = Studio::RandomFor("scenery" + std::to_string(static_cast<int>(scenery)));
  switch (scenery) {
    case Scenery::Table: Table(c); break;
    case Scenery::Grass: Grass(c, random); break;
    case Scenery::TreeDown: TreeDown(c, random); break;
    case Scenery::Wood: Wood(c); break;
    case Scenery::Comic: Comic(c); break;
    case Scenery::Futuristic: Futuristic(c, random); break;
    case Scenery::Watercolor: Watercolor(c, random); break;
  }
  Studio::Vignette(c, 0.35f);
  Studio::Grain(c, 77, 0.02f);
  return c;
}

// Paints a board to play on: the season's ground and sky, with faint emoji over them.
Canvas DrawSeasonBoard(Studio& studio, const Season& season) {
  Canvas c(SceneWidth, SceneHeight);
  auto random = Studio::RandomFor("board-" + season.word);
  SeasonGround(c, season);
  Sky(c, season, random, 140);
  // Emoji scattered on a loose grid, faint, so the cards stay in front.
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 7; ++column) {
      // The middle of one of 7 by 4 cells, shifted by up to 50 across and 30 down, so the rows do
      // not look ruled.
      const float x = (static_cast<float>(column) + 0.5f) * W / 7 + Uniform(random, -50, 50);
      const float y = (static_cast<float>(row) + 0.5f) * H / 4 + Uniform(random, -30, 30);
      // Counts through the cells and wraps round the list. With five emoji the first row ends on
      // index 1 and the second starts on index 2, so columns do not repeat one picture.
      const char32_t emoji = season.decor[static_cast<std::size_t>(row * 7 + column) % season.decor.size()];
      studio.Emoji(c, emoji, x, y, Uniform(random, 56, 84), 0.22f, false);
    }
  }
  Studio::Vignette(c, 0.4f);
  Studio::Grain(c, 31, 0.02f);
  return c;
}

Canvas DrawSeasonHome(Studio& studio, const Season& season) {
  Canvas c(SceneWidth, SceneHeight);
  auto random = Studio::RandomFor("home-" + season.word);
  SeasonGround(c, season);
  c.Fill(shapes::Circle(W / 2, H / 2, 460),
         shapes::RadialGradient(WithAlpha(Hex(0xFFFFFF), 0.14f), WithAlpha(Hex(0xFFFFFF), 0), W / 2, H / 2, 460), shapes::All(c));
  // The logo and the game's title stand at the top in the middle: no snow falls over them.
  Sky(c, season, random, 220, Box{420, 10, 890, 185});
  (void)studio;
  Studio::Vignette(c, 0.3f);
  Studio::Grain(c, 41, 0.02f);
  return c;
}

Canvas DrawSeasonDecoration(Studio& studio, const Season& season, int index) {
  // Only emoji that stand free: some are drawn on a square tile of their own (fireworks on a
  // night sky), and a tile is what a decoration must not be.
  std::vector<char32_t> free;
  for (const char32_t emoji : season.decor) {
    const auto glyph = studio.emoji().Glyph(emoji);
    if (!glyph || glyph->width() < 2 || glyph->height() < 2) continue;
    // A tile fills the edge of the box its drawing takes; a free-standing emoji touches that edge
    // here and there. The edge is looked at a little inside, past a tile's rounded corners.
    int x0 = glyph->width(), y0 = glyph->height(), x1 = -1, y1 = -1;
    for (int y = 0; y < glyph->height(); ++y) {
      for (int x = 0; x < glyph->width(); ++x) {
        if (glyph->At(x, y).a <= 0.5f) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
    const int inset = std::max(2, (x1 - x0) / 12);
    x0 += inset, y0 += inset, x1 -= inset, y1 -= inset;
    if (x1 <= x0 || y1 <= y0) continue;
    int edge = 0, covered = 0;
    for (int x = x0; x <= x1; ++x) {
      for (const int y : {y0, y1}) covered += glyph->At(x, y).a > 0.5f ? 1 : 0, ++edge;
    }
    for (int y = y0 + 1; y < y1; ++y) {
      for (const int x : {x0, x1}) covered += glyph->At(x, y).a > 0.5f ? 1 : 0, ++edge;
    }
    if (covered * 10 < edge * 8) free.push_back(emoji);
  }
  // On a transparent square, with room for the emoji's soft shadow: nothing else to hide.
  Canvas c(DecorationSide, DecorationSide);
  if (free.empty()) return c;
  const float side = static_cast<float>(DecorationSide);
  studio.Emoji(c, free[static_cast<std::size_t>(index) % free.size()], side / 2, side / 2, side * 0.8f, 1.0f);
  return c;
}

// Draws the season's picture on a canvas of its own and then uses that as the paint for a rounded
// plate, so sky and emoji are cut off at the corners.
Canvas DrawSeasonBanner(Studio& studio, const Season& season) {
  Canvas c(640, 320);
  auto random = Studio::RandomFor("banner-" + season.word);
  const auto body = shapes::RoundedRect(6, 6, 628, 300, 34);
  // Comes first, so the plate covers the part of the shadow beneath it.
  Studio::ShadowOf(c, body, 5, 6, 0.35f);
  Canvas inside(640, 320);
  SeasonGround(inside, season);
  Sky(inside, season, random, 60);
  inside.Fill(shapes::Circle(320, 156, 120), shapes::RadialGradient(WithAlpha(Hex(0xFFFFFF), 0.45f), WithAlpha(Hex(0xFFFFFF), 0), 320, 156, 130),
              shapes::All(inside));
  studio.Emoji(inside, season.decor[1], 140, 190, 110);
  studio.Emoji(inside, season.decor[2], 500, 190, 110);
  // The main emoji is larger and drawn last, so it overlaps the two at its sides.
  studio.Emoji(inside, season.decor[0], 320, 152, 190);
  c.Fill(body, [&inside](float x, float y) {
    // The limits 639 and 319 belong to the canvas size of 640 by 320 and must change with it. They
    // keep a sample at the far edge inside the picture.
    const Pixel& p = inside.At(std::min(static_cast<int>(x), 639), std::min(static_cast<int>(y), 319));
    return Colour{p.r, p.g, p.b, 1};
  }, shapes::All(c));
  c.Fill(shapes::RoundedFrame(6, 6, 628, 300, 34, 5), WithAlpha(Hex(0xFFFFFF), 0.85f), shapes::All(c));
  return c;
}

Canvas DrawLoadingGround(Studio& studio) {
  (void)studio;
  Canvas c(SceneWidth, SceneHeight);
  auto random = Studio::RandomFor("loading");
  c.Fill(shapes::RadialGradient(Hex(0x3D4F99), Hex(0x1A2250), W / 2, H * 0.4f, 900));
  for (int i = 0; i < 26; ++i) {
    // One size and one turn serve the whole outline. The card is 0.8 s by s, so even its corners
    // stay within the box of s to each side, whatever the turn.
    const float x = Uniform(random, 0, W), y = Uniform(random, 0, H), s = Uniform(random, 40, 90), turn = Uniform(random, -0.6f, 0.6f);
    c.Fill(shapes::Rotated(shapes::RoundedFrame(x - s * 0.4f, y - s / 2, s * 0.8f, s, s * 0.12f, 3), x, y, turn),
           WithAlpha(Hex(0xFFFFFF), Uniform(random, 0.06f, 0.16f)), Box{x - s, y - s, x + s, y + s});
  }
  Studio::Vignette(c, 0.35f);
  Studio::Grain(c, 13, 0.02f);
  return c;
}

Canvas DrawMenuGround(Studio& studio, MenuGround ground) {
  (void)studio;
  Canvas c(SceneWidth, SceneHeight);
  auto random = Studio::RandomFor("menu" + std::to_string(static_cast<int>(ground)));
  const Colour centres[] = {Hex(0x4356A8), Hex(0x4B3F9E), Hex(0x2F6FA0)};
  const Colour edges[] = {Hex(0x1C2558), Hex(0x221A52), Hex(0x14345A)};
  // Picks the colours from both arrays, which need an entry for each MenuGround value in the order
  // of the enum. It also varies the grain below.
  const int index = static_cast<int>(ground);
  c.Fill(shapes::RadialGradient(centres[index], edges[index], W / 2, H * 0.35f, 950));
  // Soft light from the top.
  c.Fill([](float x, float y) { return std::clamp(1 - y / 420, 0.0f, 1.0f) * 0.10f * (0.6f + 0.4f * std::sin(x / 140)); },
         Hex(0xFFFFFF), shapes::All(c));
  if (ground == MenuGround::Campaign) {
    // A dotted road winding across, as on a map of stages.
    for (float t = 0; t < 1; t += 0.012f) {
      // The slow sine makes the large bends and the fast one small wobbles, at most 180 from the
      // middle line together. The step of 0.012 gives 84 dots.
      const float x = t * W, y = H * 0.55f + std::sin(t * 9) * 150 + std::sin(t * 23) * 30;
      c.Fill(shapes::Circle(x, y, 5), WithAlpha(Hex(0xFFFFFF), 0.16f), Box{x - 8, y - 8, x + 8, y + 8});
    }
    for (int i = 0; i < 90; ++i) {
      const float x = Uniform(random, 0, W), y = Uniform(random, 0, H);
      c.Fill(shapes::Star(x, y, Uniform(random, 3, 7), 1.5f, 4), WithAlpha(Hex(0xFFF6C8), Uniform(random, 0.3f, 0.8f)), Box{x - 9, y - 9, x + 9, y + 9});
    }
  } else {
    const int count = ground == MenuGround::Home ? 22 : 34;
    for (int i = 0; i < count; ++i) {
      const float x = Uniform(random, 0, W), y = Uniform(random, 0, H), s = Uniform(random, 40, 110), turn = Uniform(random, -0.7f, 0.7f);
      const auto card = shapes::Rotated(shapes::RoundedRect(x - s * 0.38f, y - s / 2, s * 0.76f, s, s * 0.12f), x, y, turn);
      // Same rectangle and turn as the card, so the outline lies exactly on its border.
      const auto edge = shapes::Rotated(shapes::RoundedFrame(x - s * 0.38f, y - s / 2, s * 0.76f, s, s * 0.12f, 3), x, y, turn);
      // Freeplay fills its cards faintly before outlining them; on the home ground they stay as
      // outlines.
      if (ground == MenuGround::Freeplay) c.Fill(card, WithAlpha(Hex(0xFFFFFF), Uniform(random, 0.04f, 0.09f)), Box{x - s, y - s, x + s, y + s});
      c.Fill(edge, WithAlpha(Hex(0xFFFFFF), Uniform(random, 0.07f, 0.16f)), Box{x - s, y - s, x + s, y + s});
    }
    for (int i = 0; i < 60; ++i) {
      const float x = Uniform(random, 0, W), y = Uniform(random, 0, H);
      c.Fill(shapes::Circle(x, y, Uniform(random, 1, 2.6f)), WithAlpha(Hex(0xFFFFFF), Uniform(random, 0.2f, 0.6f)), Box{x - 4, y - 4, x + 4, y + 4});
    }
  }
  Studio::Vignette(c, 0.35f);
  Studio::Grain(c, 19 + static_cast<std::uint32_t>(index), 0.02f);
  return c;
}

// A quarter of the width and of the height, rounded down, so a sixteenth of the pixels.
Canvas Preview(const Canvas& scene) { return scene.Resized(scene.width() / 4, scene.height() / 4); }

}  // namespace assetgen
