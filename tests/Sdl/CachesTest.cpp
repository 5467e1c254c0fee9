// The window's caches stay within their bounds however many pictures and texts a long session
// draws, and never let go of what the frame being shown uses.
#include <string>

#include "Engine/Sdl/ImageCache.h"
#include "Engine/Sdl/TextCache.h"
#include "Sdl/SdlFixture.h"

namespace {

using engine::sdl::ImageCache;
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

}  // namespace
