#include "Engine/Draw/CanvasView.h"

#include <algorithm>
#include <cmath>

namespace engine::draw {

CanvasView CanvasView::Fit(int outputWidth, int outputHeight) {
  CanvasView view;
  view.m_scale = std::max(0.01f, std::min(static_cast<float>(outputWidth) / CanvasWidth,
                                          static_cast<float>(outputHeight) / CanvasHeight));
  const int width = static_cast<int>(std::lround(CanvasWidth * view.m_scale));
  const int height = static_cast<int>(std::lround(CanvasHeight * view.m_scale));
  view.m_area = PixelRect{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
  return view;
}

PixelRect CanvasView::ToPixels(const Rect& canvasRect) const {
  auto column = [this](float x) {
    return m_area.x + static_cast<int>(std::lround((x + CanvasWidth / 2) * m_scale));
  };
  auto row = [this](float y) {
    return m_area.y + static_cast<int>(std::lround((CanvasHeight / 2 - y) * m_scale));
  };
  const int left = column(canvasRect.xMin);
  const int right = column(canvasRect.xMax());
  const int top = row(canvasRect.yMax());
  const int bottom = row(canvasRect.yMin);
  return PixelRect{left, top, right - left, bottom - top};
}

PixelPoint CanvasView::ToPixel(Vec2 canvas) const {
  return PixelPoint{static_cast<float>(m_area.x) + (canvas.x + CanvasWidth / 2) * m_scale,
                    static_cast<float>(m_area.y) + (CanvasHeight / 2 - canvas.y) * m_scale};
}

Vec2 CanvasView::ToCanvas(float pixelX, float pixelY) const {
  return Vec2{(pixelX - static_cast<float>(m_area.x)) / m_scale - CanvasWidth / 2,
              CanvasHeight / 2 - (pixelY - static_cast<float>(m_area.y)) / m_scale};
}

int CanvasView::Pixels(float canvasLength) const { return static_cast<int>(std::lround(canvasLength * m_scale)); }

}  // namespace engine::draw
