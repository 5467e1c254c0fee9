#pragma once
// A picture being drawn: floating-point pixels with premultiplied alpha, shapes filled by
// coverage functions (anti-aliased edges come from signed distances), pictures drawn scaled,
// blurs for shadows and glows.
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

// A colour with straight alpha, channels 0..1.
struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};
Colour Hex(std::uint32_t rgb, float alpha = 1);
Colour Mix(Colour from, Colour to, float t);
Colour WithAlpha(Colour colour, float alpha);

// A pixel with premultiplied alpha.
struct Pixel {
  float r = 0, g = 0, b = 0, a = 0;
};

struct Box {
  float x0, y0, x1, y1;
};

class Canvas {
 public:
  using Coverage = std::function<float(float x, float y)>;  // 0 outside .. 1 inside
  using Paint = std::function<Colour(float x, float y)>;

  Canvas(int width, int height);
  int width() const { return m_width; }
  int height() const { return m_height; }
  Pixel& At(int x, int y) { return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)]; }
  const Pixel& At(int x, int y) const {
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
  }

  // Paints over every pixel.
  void Fill(const Paint& paint);
  // Paints where `coverage` says, within `bounds` (pixel coordinates; pixel centres at +0.5).
  void Fill(const Coverage& coverage, const Paint& paint, Box bounds);
  void Fill(const Coverage& coverage, Colour colour, Box bounds);
  // Draws `picture` over this one into the box at (x, y) of `width` x `height`.
  void Draw(const Canvas& picture, float x, float y, float width, float height, float opacity = 1);
  // Draws `picture` flattened to one colour (its alpha as coverage): shadows and silhouettes.
  void DrawSilhouette(const Canvas& picture, float x, float y, Colour colour);

  Canvas Resized(int width, int height) const;
  Canvas Blurred(float radius) const;
  bool Opaque() const;

 private:
  void BlendPixel(int x, int y, Colour colour, float coverage);
  int m_width;
  int m_height;
  std::vector<Pixel> m_pixels;
};

}  // namespace assetgen
