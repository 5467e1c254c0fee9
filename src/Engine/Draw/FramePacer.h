#pragma once
// When a backend loop runs its next frame (the window's, the page's). At the frame rate while the picture moves or has changed
// lately (a clock that ticks every second keeps its time to the frame); on a still screen only
// when the game has something due, the picture changes by itself (a card's turn, the caret's
// blink), or after a short idle step at the latest: Update runs in every frame, and what it
// changes has no due time. A due time is kept to the moment; everything else waits at least a
// frame after the last one. Input and replies posted to the main thread wake the loop before
// then. Times are the engine's seconds.
namespace engine::draw {

class FramePacer {
 public:
  static constexpr double FrameSeconds = 1.0 / 60.0;
  static constexpr double IdleSeconds = 0.25;
  static constexpr double SettleSeconds = 1.5;

  struct Frame {
    double startedAt = 0;
    bool changed = false;              // it showed a new picture
    double pictureChangesAt = 0;       // when the picture shown changes by itself
    double gameDueAt = 0;              // Engine::WakeAt after the frame
    bool replyAwaited = false;         // outside work in flight: its reply is posted soon
  };

  void FrameRan(const Frame& frame);
  // Seconds to wait from `now` before the next frame (0: at once).
  double WaitFrom(double now) const;

 private:
  Frame m_last;
  double m_lastChangeAt = -1e300;
};

}  // namespace engine::draw
