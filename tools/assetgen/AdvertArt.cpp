/*
 * Paints each advert back to front on a fresh canvas: gradient ground, emoji, card row, pill, then
 * a vignette that darkens everything below it. Both entry points share the same helpers and differ
 * in size, fixed pixel positions and how the decor is placed. Nothing is kept between calls here,
 * and since later layers cover earlier ones, the order of the calls is part of the picture.
 */
#include "AdvertArt.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "CardArt.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// A play triangle on a pill: the call to action every advert has.
void ActionPill(Canvas& c, float cx, float cy, float width, float height, Colour accent) {
  // A corner radius of half the height makes both ends half circles.
  const auto pill = shapes::RoundedRect(cx - width / 2, cy - height / 2, width, height, height / 2);
  Studio::ShadowOf(c, pill, 4, 6, 0.4f);
  c.Fill(pill, shapes::VerticalGradient(Mix(accent, Hex(0xFFFFFF), 0.3f), accent, cy - height / 2, cy + height / 2), shapes::All(c));
  const float h = height * 0.32f;
  c.Fill([=](float x, float y) {
    // t runs from 0 at the flat left side to 1 at the tip, while the half height shrinks from h to
    // 0. For a height of 84, h is about 26.9, so the triangle spans from about cx - 16 to cx + 24,
    // inside the box given below.
    const float t = (x - (cx - h * 0.6f)) / (h * 1.5f);
    return (t >= 0 && t <= 1 && std::abs(y - cy) <= h * (1 - t)) ? 1.0f : 0.0f;
  }, Hex(0xFFFFFF), Box{cx - h, cy - h, cx + h, cy + h});
}

// The cards side by side around (cx, cy), each a little higher towards the middle.
void CardRow(Canvas& c, const std::vector<Canvas>& cards, float cx, float cy, float cardHeight) {
  // With no cards, size() - 1 would wrap around to a huge unsigned number.
  if (cards.empty()) return;
  const float width = cardHeight * static_cast<float>(CardWidth) / static_cast<float>(CardHeight);
  // A step below the card width makes neighbours overlap by 28 percent, the later card on top.
  const float step = width * 0.72f;
  const float first = cx - step * static_cast<float>(cards.size() - 1) / 2;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // Distance from the middle in cards: three cards give -1, 0 and 1, so at a height of 150 the
    // outer two sit 9 pixels lower.
    const float offset = static_cast<float>(i) - static_cast<float>(cards.size() - 1) / 2;
    const float x = first + step * static_cast<float>(i) - width / 2;
    const float y = cy - cardHeight / 2 + std::abs(offset) * cardHeight * 0.06f;
    // Resized before blurring, so the blur radius is in pixels of the advert and not of the card
    // picture.
    c.DrawSilhouette(cards[i].Resized(static_cast<int>(width), static_cast<int>(cardHeight)).Blurred(4), x + 3, y + 6,
                     WithAlpha(Hex(0x000000), 0.35f));
    c.Draw(cards[i], x, y, width, cardHeight);
  }
}

void Ground(Canvas& c, const AdvertLook& look) {
  const auto w = static_cast<float>(c.width());
  const auto h = static_cast<float>(c.height());
  c.Fill(shapes::VerticalGradient(look.top, look.bottom, 0, h));
  c.Fill([](float, float) { return 1.0f; },
         shapes::RadialGradient(WithAlpha(Hex(0xFFFFFF), 0.28f), WithAlpha(Hex(0xFFFFFF), 0), w / 2, h / 2, std::max(w, h) / 2),
         shapes::All(c));
}

}  // namespace

Canvas DrawAdvertBanner(Studio& studio, const AdvertLook& look) {
  Canvas c(AdBannerWidth, AdBannerHeight);
  Ground(c, look);
  constexpr float H = AdBannerHeight;
  studio.Emoji(c, look.hero, 110, H / 2, 140);
  for (std::size_t i = 0; i < look.decor.size(); ++i) {
    // Decor runs rightwards from 230 without a limit; the card row is drawn later and covers
    // whatever reaches it.
    const float x = 230 + 70 * static_cast<float>(i);
    studio.Emoji(c, look.decor[i], x, H / 2 + (i % 2 == 0 ? -30.0f : 30.0f), 56, 0.9f);
  }
  CardRow(c, look.cards, 640, H / 2, 150);
  ActionPill(c, 990, H / 2, 170, 84, look.accent);
  Studio::Vignette(c, 0.25f);
  return c;
}

Canvas DrawAdvertFullScreen(Studio& studio, const AdvertLook& look) {
  Canvas c(1280, 720);
  Ground(c, look);
  // The decor falls across the picture, the same way on every build.
  std::mt19937 random(static_cast<std::uint32_t>(look.hero));
  // The emptiness check also protects the modulo below, which repeats a short decor list until 18
  // are placed.
  for (int i = 0; i < 18 && !look.decor.empty(); ++i) {
    const float x = std::uniform_real_distribution<float>(40, 1240)(random);
    const float y = std::uniform_real_distribution<float>(40, 680)(random);
    const float size = std::uniform_real_distribution<float>(40, 80)(random);
    studio.Emoji(c, look.decor[static_cast<std::size_t>(i) % look.decor.size()], x, y, size, 0.45f, false);
  }
  // The glow fades to nothing exactly at the circle's rim, so no edge shows behind the hero.
  c.Fill(shapes::Circle(300, 330, 190), shapes::RadialGradient(WithAlpha(Hex(0xFFFFFF), 0.55f), WithAlpha(Hex(0xFFFFFF), 0), 300, 330, 190),
         shapes::All(c));
  studio.Emoji(c, look.hero, 300, 330, 280);
  CardRow(c, look.cards, 850, 320, 300);
  ActionPill(c, 640, 610, 320, 110, look.accent);
  Studio::Vignette(c, 0.3f);
  return c;
}

}  // namespace assetgen
