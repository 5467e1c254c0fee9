#pragma once
// Where the 1280x720 logical canvas lands in a window of any size: scaled to fit and centred,
// with bars on the sides that do not match its shape. Edges are snapped to whole pixels the
// same way for every rectangle, so neighbouring shapes meet without gaps at any scale.
#include "Engine/Draw/Surface.h"

#include "Engine/Core/Geometry.h"

namespace engine::draw {

class CanvasView {
 public:
  // The largest canvas that fits `outputWidth` x `outputHeight` pixels, centred.
  static CanvasView Fit(int outputWidth, int outputHeight);

  float scale() const { return m_scale; }
  // The pixels the canvas covers (the rest are the letter-box bars).
  PixelRect area() const { return m_area; }
  // A canvas rectangle (centre origin, y up) in output pixels (top-left origin, y down).
  PixelRect ToPixels(const Rect& canvasRect) const;
  // A canvas position in output pixels.
  PixelPoint ToPixel(Vec2 canvas) const;
  // An output pixel position on the canvas; outside the canvas gives a point off it.
  Vec2 ToCanvas(float pixelX, float pixelY) const;
  // A length in canvas units as whole pixels.
  int Pixels(float canvasLength) const;

 private:
  float m_scale = 1;
  PixelRect m_area{0, 0, 1280, 720};
};

}  // namespace engine::draw
