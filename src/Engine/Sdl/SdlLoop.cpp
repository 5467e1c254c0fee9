#include "Engine/Sdl/SdlLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine::sdl {

SdlLoop::SdlLoop(Engine& engine, SdlWindow& window, SdlRenderer& renderer, SdlInput& input)
    : m_engine(engine), m_window(window), m_renderer(renderer), m_input(input) {}

void SdlLoop::Step(double seconds) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) m_input.Handle(event);
  if (m_input.quit()) return;
  // A minimised window is not drawn; the game itself goes on.
  m_engine.SetRenderer(m_input.paused() ? nullptr : &m_renderer);
  m_engine.RunFrame(seconds);
  m_input.AfterFrame();
}

void SdlLoop::Run() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!m_engine.quitRequested() && !m_input.quit()) {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    Step(std::min(seconds, LongestFrameSeconds));
    if (!m_window.vsync() || m_input.paused()) {
      // Without vsync the loop keeps its own pace rather than spinning.
      const auto frame = std::chrono::microseconds(m_input.paused() ? 50000 : 16667);
      std::this_thread::sleep_until(now + frame);
    }
  }
}

}  // namespace engine::sdl
