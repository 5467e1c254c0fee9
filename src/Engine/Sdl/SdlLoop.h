#pragma once
// The frame loop of a window: take what the player did, run one engine frame with the real
// time it took, show it. Frames come at up to 60 a second while the picture moves; a still
// screen sleeps until the player does something, a reply is posted to the main thread, or the
// game or the picture has something due (see FramePacer), and is not drawn again meanwhile.
#include <condition_variable>
#include <mutex>

#include <SDL.h>

#include "Engine/Engine.h"
#include "Engine/Sdl/FramePacer.h"
#include "Engine/Sdl/SdlInput.h"
#include "Engine/Sdl/SdlRenderer.h"

namespace engine::sdl {

class SdlLoop {
 public:
  // A frame longer than this (the window dragged, the machine asleep) counts as this long,
  // so that the game's clocks do not jump. The loop's own waits are shorter.
  static constexpr double LongestFrameSeconds = 1.0 / 3.0;

  SdlLoop(Engine& engine, SdlRenderer& renderer, SdlInput& input);
  SdlLoop(const SdlLoop&) = delete;
  SdlLoop& operator=(const SdlLoop&) = delete;
  ~SdlLoop();

  // Frames until the game quits or the window is closed.
  void Run();
  // One frame of `seconds`: the queued events, then the engine's frame.
  void Step(double seconds);
  // The seconds Run would sleep now, unless woken, before the next frame.
  double PlannedWait() const { return m_pacer.WaitFrom(m_engine.time()); }

 private:
  void WaitForEvent(double seconds);
  void Wake();
  void Handle(const SDL_Event& event);

  Engine& m_engine;
  SdlRenderer& m_renderer;
  SdlInput& m_input;
  FramePacer m_pacer;
  Uint32 m_wakeEvent = 0;
  // The offscreen and dummy video drivers cannot wait for events (SDL would look every
  // millisecond); nothing outside the process makes events there, so the loop sleeps on its own
  // and a post wakes it.
  bool m_driverWaits = true;
  std::mutex m_wakeMutex;
  std::condition_variable m_wakeSignal;
  bool m_woken = false;
};

}  // namespace engine::sdl
