#pragma once
// The frame loop of a window: take what the player did, run one engine frame with the real
// time it took, show it, at the display's pace (vsync) or at 60 frames a second without it.
#include "Engine/Engine.h"
#include "Engine/Sdl/SdlInput.h"
#include "Engine/Sdl/SdlRenderer.h"
#include "Engine/Sdl/SdlWindow.h"

namespace engine::sdl {

class SdlLoop {
 public:
  // A frame longer than this (the window dragged, the machine asleep) counts as this long,
  // so that the game's clocks do not jump.
  static constexpr double LongestFrameSeconds = 1.0 / 3.0;

  SdlLoop(Engine& engine, SdlWindow& window, SdlRenderer& renderer, SdlInput& input);

  // Frames until the game quits or the window is closed.
  void Run();
  // One frame of `seconds`: the queued events, then the engine's frame.
  void Step(double seconds);

 private:
  Engine& m_engine;
  SdlWindow& m_window;
  SdlRenderer& m_renderer;
  SdlInput& m_input;
};

}  // namespace engine::sdl
