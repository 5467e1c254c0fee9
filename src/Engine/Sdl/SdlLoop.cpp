#include "Engine/Sdl/SdlLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

namespace engine::sdl {

SdlLoop::SdlLoop(Engine& engine, SdlRenderer& renderer, SdlInput& input)
    : m_engine(engine), m_renderer(renderer), m_input(input), m_wakeEvent(SDL_RegisterEvents(1)) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver != nullptr ? driver : "";
  m_driverWaits = name != "offscreen" && name != "dummy";
  // A reply posted from another thread wakes the loop from its wait.
  m_engine.SetPostSignal([this] { Wake(); });
}

void SdlLoop::Wake() {
  if (m_wakeEvent != static_cast<Uint32>(-1)) {
    SDL_Event wake{};
    wake.type = m_wakeEvent;
    SDL_PushEvent(&wake);
  }
  {
    std::lock_guard lock(m_wakeMutex);
    m_woken = true;
  }
  m_wakeSignal.notify_all();
}

SdlLoop::~SdlLoop() { m_engine.SetPostSignal(nullptr); }

void SdlLoop::Handle(const SDL_Event& event) {
  if (event.type != m_wakeEvent) m_input.Handle(event);
}

void SdlLoop::Step(double seconds) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event);
  if (m_input.quit()) return;
  // A minimised window is not drawn; the game itself goes on.
  const bool drawn = !m_input.paused();
  m_engine.SetRenderer(drawn ? &m_renderer : nullptr);
  const std::uint64_t shown = m_renderer.presentCount();
  const double before = m_engine.time();
  m_engine.RunFrame(seconds);
  FramePacer::Frame frame;
  // A virtual clock moves to the frame's moment as the frame begins; a real one is read then.
  frame.startedAt = m_engine.clock().IsVirtual() ? m_engine.time() : before;
  frame.changed = m_renderer.presentCount() != shown;
  frame.pictureChangesAt = drawn ? m_renderer.nextChange() : std::numeric_limits<double>::infinity();
  frame.gameDueAt = m_engine.WakeAt();
  frame.replyAwaited = m_engine.outsideWork() > 0;
  m_pacer.FrameRan(frame);
  m_input.AfterFrame();
}

void SdlLoop::WaitForEvent(double seconds) {
  if (seconds <= 0) return;
  // Whole milliseconds, rounded up: waking before a due time would only run a frame for nothing.
  const int milliseconds = static_cast<int>(std::ceil(seconds * 1000));
  if (m_driverWaits) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds) == 1) Handle(event);
    return;
  }
  std::unique_lock lock(m_wakeMutex);
  m_wakeSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_woken; });
  m_woken = false;
}

void SdlLoop::Run() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!m_engine.quitRequested() && !m_input.quit()) {
    WaitForEvent(PlannedWait());
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    Step(std::min(seconds, LongestFrameSeconds));
  }
}

}  // namespace engine::sdl
