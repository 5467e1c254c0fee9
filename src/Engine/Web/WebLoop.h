#pragma once
// The page's frame loop: the page calls Step on requestAnimationFrame (on a timer while the
// tab is hidden, which the browser gives no animation frames), Step runs one engine frame with
// the real time it took, and tells the page when the next one is due (the same pacing as the
// window's: frames while the picture moves, a still screen only when something is due). The
// player's input, a picture arriving and a reply posted from a worker thread ask for a frame
// at once. The page's entry points (pairly_web_*) reach the loop that is running.
#include "Engine/Draw/FramePacer.h"
#include "Engine/Engine.h"
#include "Engine/Web/WebInput.h"
#include "Engine/Web/WebRenderer.h"

namespace engine::web {

class WebLoop {
 public:
  static constexpr double LongestFrameSeconds = 1.0 / 3.0;

  WebLoop(Engine& engine, WebRenderer& renderer, WebInput& input);
  WebLoop(const WebLoop&) = delete;
  WebLoop& operator=(const WebLoop&) = delete;
  ~WebLoop();

  static WebLoop* Running();
  // Asks the page for the first frame.
  void Start();
  void Step(double nowMilliseconds);
  // Anything that needs a frame soon (input, a reply, a picture) asks for one.
  void Wake();

  Engine& engine() { return m_engine; }
  WebRenderer& renderer() { return m_renderer; }
  WebInput& input() { return m_input; }

 private:
  Engine& m_engine;
  WebRenderer& m_renderer;
  WebInput& m_input;
  draw::FramePacer m_pacer;
  double m_lastMilliseconds = -1;
};

}  // namespace engine::web
