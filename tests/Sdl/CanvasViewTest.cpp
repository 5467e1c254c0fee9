#include "Engine/Sdl/CanvasView.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Vec2;
using engine::sdl::CanvasView;

struct FitCase {
  int width, height;
  engine::draw::PixelRect area;
};

TEST(CanvasViewFit, ScalesTheCanvasToFitAndCentresIt) {
  const FitCase cases[] = {
      {1280, 720, {0, 0, 1280, 720}},   // the canvas's own size
      {1920, 1080, {0, 0, 1920, 1080}}, // the same shape, larger
      {1280, 1024, {0, 152, 1280, 720}}, // taller: bars above and below
      {2000, 720, {360, 0, 1280, 720}}, // wider: bars at the sides
      {640, 360, {0, 0, 640, 360}},
  };
  for (const auto& c : cases) {
    const engine::draw::PixelRect area = CanvasView::Fit(c.width, c.height).area();
    EXPECT_EQ(area.x, c.area.x) << c.width << "x" << c.height;
    EXPECT_EQ(area.y, c.area.y) << c.width << "x" << c.height;
    EXPECT_EQ(area.w, c.area.w) << c.width << "x" << c.height;
    EXPECT_EQ(area.h, c.area.h) << c.width << "x" << c.height;
  }
}

TEST(CanvasViewPixels, CentreOriginYUpBecomesTopLeftYDown) {
  const CanvasView view = CanvasView::Fit(1280, 720);
  // The top-left quarter of the canvas.
  const engine::draw::PixelRect rect = view.ToPixels(Rect{-640, 0, 640, 360});
  EXPECT_EQ(rect.x, 0);
  EXPECT_EQ(rect.y, 0);
  EXPECT_EQ(rect.w, 640);
  EXPECT_EQ(rect.h, 360);
  const engine::draw::PixelPoint centre = view.ToPixel(Vec2{0, 0});
  EXPECT_FLOAT_EQ(centre.x, 640);
  EXPECT_FLOAT_EQ(centre.y, 360);
}

TEST(CanvasViewPixels, WindowPositionsComeBackAsCanvasPositions) {
  const CanvasView view = CanvasView::Fit(1000, 1000);  // letter-boxed above and below
  for (const Vec2 point : {Vec2{0, 0}, Vec2{-640, 360}, Vec2{640, -360}, Vec2{123.5f, -77.25f}}) {
    const engine::draw::PixelPoint pixel = view.ToPixel(point);
    const Vec2 back = view.ToCanvas(pixel.x, pixel.y);
    EXPECT_NEAR(back.x, point.x, 1e-3);
    EXPECT_NEAR(back.y, point.y, 1e-3);
  }
  // The bar above the canvas lies off it.
  EXPECT_GT(view.ToCanvas(500, 10).y, 360);
}

TEST(CanvasViewPixels, NeighbouringRectanglesMeetWithoutGapOrOverlapAtAnyScale) {
  for (const int width : {1280, 1366, 1000, 777, 1923}) {
    const CanvasView view = CanvasView::Fit(width, width * 9 / 16 + 3);
    for (float x = -640; x < 600; x += 37.3f) {
      const engine::draw::PixelRect left = view.ToPixels(Rect{x, -20.7f, 37.3f, 41.1f});
      const engine::draw::PixelRect right = view.ToPixels(Rect{x + 37.3f, -20.7f, 37.3f, 41.1f});
      ASSERT_EQ(left.x + left.w, right.x) << "at width " << width << ", x " << x;
    }
  }
}

}  // namespace
