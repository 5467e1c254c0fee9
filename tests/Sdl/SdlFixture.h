#pragma once
// The real window backend on the offscreen video driver with the software renderer: a window
// nobody sees, the engine on virtual time, and helpers that act as a player's mouse, finger
// and keyboard do (events pushed into SDL's queue) and read back the pixels drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Sdl/SdlContext.h"
#include "Engine/Sdl/SdlInput.h"
#include "Engine/Sdl/SdlLoop.h"
#include "Engine/Sdl/SdlRenderer.h"
#include "Engine/Sdl/SdlWindow.h"
#include "Engine/Sdl/SilentAudio.h"

namespace sdltest {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

class SdlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its drivers from the environment when it starts, so both variables must be set
    // before the context opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    context = engine::sdl::SdlContext::Open(error);
    ASSERT_TRUE(context) << error;
    engine::sdl::WindowOptions options;
    options.software = true;
    window = engine::sdl::SdlWindow::Open(options, error);
    ASSERT_TRUE(window) << error;
  }
  // Users go before what they use: the loop and input hold on to the engine and renderer, and the
  // engine must let go of its renderer pointer before the renderer is destroyed. Resetting an
  // empty pointer does nothing, so this also works after a SetUp that stopped halfway.
  void TearDown() override {
    loop.reset();
    input.reset();
    if (engine) engine->SetRenderer(nullptr);
    renderer.reset();
    engine.reset();
    window.reset();
    context.reset();
  }

  // A bare engine (no game) drawing into the window.
  void StartEngine() {
    engine::EngineOptions options;
    options.app.contentPath = PAIRLY_CONTENT_DIR;
    options.audio = std::make_unique<engine::sdl::SilentAudio>();
    engine = std::make_unique<engine::Engine>(std::move(options));
    Attach();
  }
  // The backend's renderer, input and loop on the engine now running.
  void Attach() {
    renderer = std::make_unique<engine::sdl::SdlRenderer>(window->renderer());
    engine->SetRenderer(renderer.get());
    input = std::make_unique<engine::sdl::SdlInput>(*engine, *window, *renderer);
    loop = std::make_unique<engine::sdl::SdlLoop>(*engine, *renderer, *input);
  }

  void Frames(int count) {
    // Each step is a sixtieth of a second of game time, so 60 frames make one second however fast
    // the test runs. Stepping ends early once the input has seen a quit.
    for (int i = 0; i < count && !input->quit(); ++i) loop->Step(1.0 / 60.0);
  }

  engine::Element& AddRoot(const std::string& name) {
    auto root = std::make_unique<engine::Element>(name);
    root->size = {1280, 720};
    return engine->world().AttachRoot(std::move(root));
  }

  // --- a player's hands ---
  SDL_FPoint WindowPoint(engine::Vec2 canvas) const {
    const engine::draw::PixelPoint at = renderer->CurrentView().ToPixel(canvas);
    return SDL_FPoint{at.x, at.y};
  }
  void Mouse(Uint32 type, engine::Vec2 canvas) {
    const SDL_FPoint at = WindowPoint(canvas);
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = static_cast<Sint32>(at.x), event.motion.y = static_cast<Sint32>(at.y);
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = static_cast<Sint32>(at.x), event.button.y = static_cast<Sint32>(at.y);
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
    }
    SDL_PushEvent(&event);
  }
  void Click(engine::Vec2 canvas) {
    Mouse(SDL_MOUSEBUTTONDOWN, canvas);
    Mouse(SDL_MOUSEBUTTONUP, canvas);
    Frames(1);
  }
  static engine::Vec2 Centre(const engine::Element& element) {
    const engine::Rect rect = element.WorldRect();
    return {rect.xMin + rect.width / 2, rect.yMin + rect.height / 2};
  }
  void Key(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.state = SDL_PRESSED;
    SDL_PushEvent(&event);
  }
  void TypeText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    SDL_PushEvent(&event);
  }
  void WindowEvent(Uint8 change) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = change;
    event.window.windowID = SDL_GetWindowID(window->window());
    SDL_PushEvent(&event);
  }

  // --- what the player sees ---
  // The colour drawn at a canvas position in the next frame.
  Rgb PixelAt(engine::Vec2 canvas) {
    Rgb seen;
    // The pixel is read just before presenting, because the back buffer's contents are not
    // dependable afterwards. The hook captures locals by reference and so must be cleared before
    // returning. A call costs one frame of game time.
    renderer->beforePresent = [&] {
      const SDL_FPoint at = WindowPoint(canvas);
      const SDL_Rect one{static_cast<int>(at.x), static_cast<int>(at.y), 1, 1};
      Uint32 pixel = 0;
      SDL_RenderReadPixels(window->renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
      seen = Rgb{static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
    };
    Frames(1);
    renderer->beforePresent = nullptr;
    return seen;
  }

  // Declared in order of dependence, so that default destruction, which runs backwards, is also
  // right.
  std::unique_ptr<engine::sdl::SdlContext> context;
  std::unique_ptr<engine::sdl::SdlWindow> window;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::sdl::SdlRenderer> renderer;
  std::unique_ptr<engine::sdl::SdlInput> input;
  std::unique_ptr<engine::sdl::SdlLoop> loop;
};

// Each channel is judged alone: at the default tolerance 249 matches 255, and 248 does not.
inline bool Near(Rgb a, Rgb b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace sdltest
