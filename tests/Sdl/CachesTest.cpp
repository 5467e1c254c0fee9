// The window's caches stay within their bounds however many pictures and texts a long session
// draws, and never let go of what the frame being shown uses.
#include <string>

#include "Engine/Draw/DrawList.h"
#include "Engine/Sdl/ImageCache.h"
#include "Engine/Sdl/ShapePainter.h"
#include "Engine/Sdl/TextCache.h"
#include "Sdl/SdlFixture.h"

namespace {

using engine::draw::DrawList;
using engine::sdl::ImageCache;
using engine::sdl::ShapePainter;
using engine::sdl::TextCache;

class Caches : public sdltest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    // Resources resolve picture paths through the running engine's content folder.
    StartEngine();
  }
};

TEST_F(Caches, PicturesDrawnAtEverChangingSizesStayWithinTheBudget) {
  constexpr std::size_t Budget = 1u << 20;
  ImageCache images(window->renderer(), Budget);
  for (int frame = 0; frame < 60; ++frame) {
    // A window being resized: the same background at a new size every frame.
    ASSERT_NE(images.Get("backgrounds/bg_home", 320 + frame, 180).texture, nullptr);
    images.EndFrame();
    EXPECT_LE(images.textureBytes(), Budget) << "after frame " << frame;
  }
}

TEST_F(Caches, WhatTheShownFrameUsesIsKeptEvenBeyondTheBudget) {
  ImageCache images(window->renderer(), 64u << 10);
  // Both more than the budget: the frame needs them, so they stay while it is shown.
  SDL_Texture* back = images.Get("back_cards/back_card", 230, 300).texture;
  SDL_Texture* face = images.Get("cards/animal1", 230, 300).texture;
  ASSERT_NE(back, nullptr);
  ASSERT_NE(face, nullptr);
  images.EndFrame();
  EXPECT_EQ(images.Get("back_cards/back_card", 230, 300).texture, back);
  EXPECT_EQ(images.Get("cards/animal1", 230, 300).texture, face);
  images.EndFrame();
  // The next frame draws only the back: the face goes, the back stays.
  EXPECT_EQ(images.Get("back_cards/back_card", 230, 300).texture, back);
  images.EndFrame();
  EXPECT_EQ(images.textureBytes(), 230u * 300u * 4u);
}

TEST_F(Caches, AClockThatMakesANewTextEveryFrameKeepsTheTextCacheBounded) {
  TextCache texts(window->renderer());
  ASSERT_TRUE(texts.ready());
  for (int frame = 0; frame < 3 * static_cast<int>(TextCache::MostTexts); ++frame) {
    const auto shown = texts.Get("00 : " + std::to_string(frame), 24, true, engine::TextAlign::Center, 200, 40);
    ASSERT_NE(shown.texture, nullptr);
    texts.Get("Score", 24, true, engine::TextAlign::Center, 200, 40);
    texts.EndFrame();
    EXPECT_LE(texts.size(), TextCache::MostTexts);
  }
}

// A long session opens popup after popup: each backdrop and panel shadow is baked at its own
// size, and together they would hold many screens' worth of pixels.
TEST_F(Caches, PanelsAndShadowsOfEverChangingSizesStayWithinTheBudget) {
  constexpr std::size_t Budget = 1u << 20;
  DrawList list;
  ShapePainter shapes(window->renderer(), list, Budget);
  for (int frame = 0; frame < 60; ++frame) {
    list.Reset();
    const ShapePainter::PixelRect panel{0, 0, 300 + frame, 200};
    shapes.SoftShadow(panel, 24, 16, 90);
    shapes.FillRoundedRect(panel, 24, engine::Color{255, 255, 255, 200});
    shapes.EndFrame();
    EXPECT_LE(shapes.bakedBytes(), Budget) << "after frame " << frame;
  }
  EXPECT_GT(shapes.bakedBytes(), 0u);  // what the last frame drew stays
}

TEST_F(Caches, LongTextsKeepTheTextCacheWithinItsBytes) {
  constexpr std::size_t Budget = 1u << 20;
  TextCache texts(window->renderer(), Budget);
  ASSERT_TRUE(texts.ready());
  std::string credits;
  for (int line = 0; line < 40; ++line) credits += "A line of the credits, long enough to wrap in its box\n";
  for (int frame = 0; frame < 40; ++frame) {
    // A different long text each frame, as a list of descriptions scrolled through.
    const auto shown = texts.Get(std::to_string(frame) + credits, 24, false, engine::TextAlign::Center, 600, 4000);
    ASSERT_NE(shown.texture, nullptr);
    texts.EndFrame();
    // Beyond the budget only by what the frame shows.
    const std::size_t shownBytes = static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height) * 4;
    EXPECT_LE(texts.textureBytes(), Budget + shownBytes) << "after frame " << frame;
  }
}

}  // namespace
