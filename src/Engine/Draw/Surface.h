#pragma once
// What the shared drawing code draws on, whatever the backend: rectangles in output pixels, the
// pictures and texts a backend makes (named by an opaque handle the backend gives), and the
// plain shapes it can fill. The window backend bakes them into textures; the browser's
// canvas draws them as they are.
#include <algorithm>
#include <string>

#include "Engine/Core/Geometry.h"
#include "Engine/Ui/Text.h"

namespace engine::draw {

// Output pixels: top-left origin, y down.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelPoint {
  float x = 0, y = 0;
};

// The overlap of `a` and `b` into `out`; false (and `out` unchanged) when they do not overlap.
inline bool Intersect(const PixelRect& a, const PixelRect& b, PixelRect& out) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w);
  const int bottom = std::min(a.y + a.h, b.y + b.h);
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0 || right <= left || bottom <= top) return false;
  out = PixelRect{left, top, right - left, bottom - top};
  return true;
}

// A backend's picture or text, as it names it (a texture, an index).
using Texture = const void*;

enum class Blend : unsigned char { None, Alpha };

class Pictures {
 public:
  struct Picture {
    Texture texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // no transparent pixel: drawn without blending
  };
  virtual ~Pictures() = default;
  // The picture at resource `path` at `width` x `height` pixels; no texture when there is none.
  virtual Picture Get(const std::string& path, int width, int height) = 0;
  virtual bool Has(const std::string& path) = 0;
  // Known to have no transparent pixel (false when unknown).
  virtual bool IsOpaque(const std::string& path) = 0;
};

class Texts {
 public:
  struct Rendered {
    Texture texture = nullptr;
    int width = 0;
    int height = 0;
  };
  virtual ~Texts() = default;
  // `text` fitted into a box of `boxWidth` x `boxHeight` pixels, at most `pixelSize` high: a
  // text wider than its box wraps; one that still does not fit shrinks.
  virtual Rendered Get(const std::string& text, int pixelSize, bool bold, TextAlign align, int boxWidth,
                       int boxHeight) = 0;
};

class Shapes {
 public:
  virtual ~Shapes() = default;
  virtual void FillRect(const PixelRect& rect, Color color) = 0;
  // `radius` in pixels, clamped to half the shorter side.
  virtual void FillRoundedRect(const PixelRect& rect, int radius, Color color) = 0;
  // A blurred dark shape under `rect`, `spread` pixels wide, as light from above casts it.
  virtual void SoftShadow(const PixelRect& rect, int radius, int spread, unsigned char alpha) = 0;
  // The outline of `rect`, `thickness` pixels wide, drawn inside it.
  virtual void Frame(const PixelRect& rect, int thickness, Color color) = 0;
  void FillCircle(int centreX, int centreY, int radius, Color color) {
    FillRoundedRect(PixelRect{centreX - radius, centreY - radius, radius * 2, radius * 2}, radius, color);
  }
};

}  // namespace engine::draw
