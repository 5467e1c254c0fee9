/*
 * A software canvas of float pixels whose colours are stored already multiplied by their alpha,
 * while the Colour values passed in are not. Shapes arrive as coverage functions and paints as
 * colour functions, both sampled at pixel centres and blended over what is there. Whole pictures
 * are scaled, blurred and laid over each other directly on the stored values, which is right only
 * as long as every write keeps them multiplied. Drawing clips to the canvas, and scaling and
 * blurring return new canvases.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Takes 0xRRGGBB and ignores higher bits: 0xFF8000 gives red 1, green about 0.5 and blue 0.
Colour Hex(std::uint32_t rgb, float alpha) {
  return Colour{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Alpha is mixed along with the colours, and t outside 0 to 1 gives one of the two ends.
Colour Mix(Colour from, Colour to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return Colour{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
}

Colour WithAlpha(Colour colour, float alpha) {
  colour.a = alpha;
  return colour;
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

void Canvas::BlendPixel(int x, int y, Colour colour, float coverage) {
  const float alpha = std::clamp(colour.a * coverage, 0.0f, 1.0f);
  if (alpha <= 0) return;
  Pixel& pixel = At(x, y);
  const float keep = 1 - alpha;
  pixel.r = colour.r * alpha + pixel.r * keep;
  pixel.g = colour.g * alpha + pixel.g * keep;
  pixel.b = colour.b * alpha + pixel.b * keep;
  pixel.a = alpha + pixel.a * keep;
}

// Blends like any other fill, so a translucent paint lets the earlier picture show through.
void Canvas::Fill(const Paint& paint) {
  Fill([](float, float) { return 1.0f; }, paint, Box{0, 0, static_cast<float>(m_width), static_cast<float>(m_height)});
}

// Bounds are widened to whole pixels and cut to the canvas. Coverage is not asked outside them, so
// a box smaller than its shape crops the shape.
void Canvas::Fill(const Coverage& coverage, const Paint& paint, Box bounds) {
  const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x0)));
  const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y0)));
  const int x1 = std::min(m_width, static_cast<int>(std::ceil(bounds.x1)));
  const int y1 = std::min(m_height, static_cast<int>(std::ceil(bounds.y1)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      const float covered = coverage(px, py);
      if (covered > 0) BlendPixel(x, y, paint(px, py), covered);
    }
  }
}

void Canvas::Fill(const Coverage& coverage, Colour colour, Box bounds) {
  Fill(coverage, [colour](float, float) { return colour; }, bounds);
}

// Chooses one method for both axes: shrinking either one averages areas, otherwise pixels are
// interpolated. Premultiplied values let both mix freely, as a transparent pixel adds no colour of
// its own.
Canvas Canvas::Resized(int width, int height) const {
  Canvas out(width, height);
  const float sx = static_cast<float>(m_width) / static_cast<float>(width);
  const float sy = static_cast<float>(m_height) / static_cast<float>(height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (sx > 1 || sy > 1) {
        // Shrinking: the average of the source area each pixel covers.
        const int fx0 = static_cast<int>(std::floor(static_cast<float>(x) * sx));
        const int fy0 = static_cast<int>(std::floor(static_cast<float>(y) * sy));
        // The area is rounded outwards and holds at least one pixel. Going from 5 wide to 2, sx is
        // 2.5, so the outputs average columns 0 to 2 and 2 to 4, and column 2 counts fully in
        // both.
        const int fx1 = std::max(fx0 + 1, std::min(m_width, static_cast<int>(std::ceil(static_cast<float>(x + 1) * sx))));
        const int fy1 = std::max(fy0 + 1, std::min(m_height, static_cast<int>(std::ceil(static_cast<float>(y + 1) * sy))));
        Pixel sum;
        for (int v = fy0; v < fy1; ++v) {
          for (int u = fx0; u < fx1; ++u) {
            const Pixel& p = At(std::min(u, m_width - 1), std::min(v, m_height - 1));
            sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
          }
        }
        const auto count = static_cast<float>((fx1 - fx0) * (fy1 - fy0));
        out.At(x, y) = Pixel{sum.r / count, sum.g / count, sum.b / count, sum.a / count};
        continue;
      }
      // Growing: bilinear between the four nearest source pixels.
      const float u = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(m_width - 1));
      const float v = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(m_height - 1));
      const int u0 = static_cast<int>(u);
      const int v0 = static_cast<int>(v);
      const int u1 = std::min(u0 + 1, m_width - 1);
      const int v1 = std::min(v0 + 1, m_height - 1);
      const float fu = u - static_cast<float>(u0);
      const float fv = v - static_cast<float>(v0);
      auto lerp = [](const Pixel& a, const Pixel& b, float t) {
        return Pixel{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
      };
      out.At(x, y) = lerp(lerp(At(u0, v0), At(u1, v0), fu), lerp(At(u0, v1), At(u1, v1), fu), fv);
    }
  }
  return out;
}

// Position and size are rounded to whole pixels, with a size of at least 1, and parts beyond the
// canvas are skipped.
void Canvas::Draw(const Canvas& picture, float x, float y, float width, float height, float opacity) {
  const int w = std::max(1, static_cast<int>(std::lround(width)));
  const int h = std::max(1, static_cast<int>(std::lround(height)));
  const Canvas sized = (w == picture.width() && h == picture.height()) ? picture : picture.Resized(w, h);
  const int left = static_cast<int>(std::lround(x));
  const int top = static_cast<int>(std::lround(y));
  for (int v = 0; v < h; ++v) {
    const int ty = top + v;
    if (ty < 0 || ty >= m_height) continue;
    for (int u = 0; u < w; ++u) {
      const int tx = left + u;
      if (tx < 0 || tx >= m_width) continue;
      const Pixel& s = sized.At(u, v);
      const float a = s.a * opacity;
      if (a <= 0) continue;
      Pixel& d = At(tx, ty);
      const float keep = 1 - a;
      // The source colour already contains its alpha, so only the opacity is applied; multiplying
      // by a would darken soft edges.
      d.r = s.r * opacity + d.r * keep;
      d.g = s.g * opacity + d.g * keep;
      d.b = s.b * opacity + d.b * keep;
      d.a = a + d.a * keep;
    }
  }
}

// Uses only the picture's alpha, as coverage for one flat colour, and draws at the picture's own
// size, so callers scale it first.
void Canvas::DrawSilhouette(const Canvas& picture, float x, float y, Colour colour) {
  const int left = static_cast<int>(std::lround(x));
  const int top = static_cast<int>(std::lround(y));
  for (int v = 0; v < picture.height(); ++v) {
    const int ty = top + v;
    if (ty < 0 || ty >= m_height) continue;
    for (int u = 0; u < picture.width(); ++u) {
      const int tx = left + u;
      if (tx >= 0 && tx < m_width) BlendPixel(tx, ty, colour, picture.At(u, v).a);
    }
  }
}

// The result keeps the canvas size, so blur that would spread past the edge is lost.
Canvas Canvas::Blurred(float radius) const {
  // Three box blurs in a row come close to a Gaussian.
  const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
  Canvas current = *this;
  Canvas next(m_width, m_height);
  auto pass = [&](bool horizontal) {
    const int length = horizontal ? m_width : m_height;
    const int lines = horizontal ? m_height : m_width;
    for (int line = 0; line < lines; ++line) {
      auto at = [&](Canvas& canvas, int i) -> Pixel& { return horizontal ? canvas.At(i, line) : canvas.At(line, i); };
      Pixel sum;
      const auto window = static_cast<float>(2 * r + 1);
      // A running sum adds the pixel entering the window and subtracts the one leaving, so the
      // cost does not grow with the radius. Starting before the line fills the sum with pixels 0
      // to r by the time i is 0.
      for (int i = -r - 1; i < length + r; ++i) {
        const int in = i + r;
        const int out = i - r - 1;
        if (in >= 0 && in < length) {
          const Pixel& p = at(current, in);
          sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
        }
        if (out >= 0 && out < length) {
          const Pixel& p = at(current, out);
          sum.r -= p.r, sum.g -= p.g, sum.b -= p.b, sum.a -= p.a;
        }
        // Always divided by the full window, so pixels beyond the edge count as transparent: with
        // r = 2, the first pixel of an opaque line drops to 3/5 alpha.
        if (i >= 0 && i < length) at(next, i) = Pixel{sum.r / window, sum.g / window, sum.b / window, sum.a / window};
      }
    }
    // Each pass writes every pixel of next, so what the swap leaves there from earlier passes does
    // not matter.
    std::swap(current, next);
  };
  for (int round = 0; round < 3; ++round) {
    pass(true);
    pass(false);
  }
  return current;
}

// The small tolerance accepts float rounding in alpha; a canvas without pixels counts as opaque.
bool Canvas::Opaque() const {
  return std::all_of(m_pixels.begin(), m_pixels.end(), [](const Pixel& p) { return p.a >= 0.999f; });
}

}  // namespace assetgen
