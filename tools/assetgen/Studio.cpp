/*
 * Paints emoji, soft shadows, edge darkening and grain onto a caller's canvas, and turns names
 * into random seeds. Both kinds of shadow go the same way: a shape is drawn on a separate layer,
 * blurred, and laid down as a dark blue silhouette. The caller must lay a shadow before the shape
 * it belongs to, while an emoji brings its own.
 */
#include "Studio.h"

#include <cmath>
#include <cstdio>

#include "Noise.h"
#include "Shapes.h"

namespace assetgen {

bool Studio::Emoji(Canvas& canvas, char32_t codepoint, float cx, float cy, float size, float opacity, bool shadow) {
  const auto glyph = m_emoji.Glyph(codepoint);
  if (!glyph) {
    std::fprintf(stderr, "assetgen: the emoji font has no U+%04X; left out\n", static_cast<unsigned>(codepoint));
    return false;
  }
  const float height = size * static_cast<float>(glyph->height()) / static_cast<float>(glyph->width());
  // A very small size could round to 0, so each side stays at least one pixel.
  const int w = std::max(1, static_cast<int>(std::lround(size)));
  const int h = std::max(1, static_cast<int>(std::lround(height)));
  const Canvas sized = glyph->Resized(w, h);
  if (shadow) {
    // The silhouette, blurred, a little below: the emoji stands on the card.
    const int pad = static_cast<int>(size * 0.12f) + 2;
    // The margin gives the blur room to fade out before the layer's edge: size 100 pads by about
    // 14 pixels for a blur of 4.5.
    Canvas layer(w + 2 * pad, h + 2 * pad);
    layer.Draw(sized, static_cast<float>(pad), static_cast<float>(pad), static_cast<float>(w), static_cast<float>(h));
    Canvas shade(layer.width(), layer.height());
    shade.DrawSilhouette(layer.Blurred(size * 0.035f + 1), 0, 0, Colour{0.05f, 0.06f, 0.18f, 0.28f * opacity});
    canvas.Draw(shade, cx - static_cast<float>(w) / 2 - static_cast<float>(pad), cy - height / 2 - static_cast<float>(pad) + size * 0.04f,
                static_cast<float>(shade.width()), static_cast<float>(shade.height()));
  }
  canvas.Draw(sized, cx - static_cast<float>(w) / 2, cy - height / 2, static_cast<float>(w), static_cast<float>(h), opacity);
  return true;
}

void Studio::ShadowOf(Canvas& canvas, const Canvas::Coverage& shape, float dy, float blur, float opacity) {
  Canvas layer(canvas.width(), canvas.height());
  // Sampling at y - dy moves the shape down by dy.
  layer.Fill([&](float x, float y) { return shape(x, y - dy); }, Colour{0, 0, 0, 1}, shapes::All(layer));
  canvas.DrawSilhouette(layer.Blurred(blur), 0, 0, Colour{0.04f, 0.05f, 0.16f, opacity});
}

void Studio::Vignette(Canvas& canvas, float strength) {
  const float cx = static_cast<float>(canvas.width()) / 2;
  const float cy = static_cast<float>(canvas.height()) / 2;
  const float reach = std::hypot(cx, cy);
  canvas.Fill(
      [&](float x, float y) {
        // Distance is 1 at the corners and darkening starts at 0.45. On 1280 x 720 the middle of
        // the left edge lies at 0.87 and gets about 0.77 of `strength`.
        const float d = std::hypot(x - cx, y - cy) / reach;
        return std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f) * strength;
      },
      Colour{0.02f, 0.02f, 0.08f, 1}, shapes::All(canvas));
}

void Studio::Grain(Canvas& canvas, std::uint32_t seed, float amount) {
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      Pixel& p = canvas.At(x, y);
      // One offset serves all three channels, so grain changes brightness evenly. Scaling by alpha
      // and clamping to it keeps colours valid as premultiplied values.
      const float n = (noise::Hash(x, y, seed) - 0.5f) * amount * p.a;
      p.r = std::clamp(p.r + n, 0.0f, p.a), p.g = std::clamp(p.g + n, 0.0f, p.a), p.b = std::clamp(p.b + n, 0.0f, p.a);
    }
  }
}

std::mt19937 Studio::RandomFor(const std::string& name) {
  std::uint32_t hash = 2166136261u;  // FNV-1a: the same seed on every compiler
  // The unsigned cast makes bytes above 127 hash alike whether plain char is signed or not.
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return std::mt19937(hash);
}

}  // namespace assetgen
