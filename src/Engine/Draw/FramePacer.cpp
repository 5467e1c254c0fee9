#include "Engine/Draw/FramePacer.h"

#include <algorithm>

namespace engine::draw {

void FramePacer::FrameRan(const Frame& frame) {
  m_last = frame;
  if (frame.changed) m_lastChangeAt = frame.startedAt;
}

double FramePacer::WaitFrom(double now) const {
  const double nextFrame = m_last.startedAt + FrameSeconds;
  double wake = now + IdleSeconds;
  if (m_last.startedAt - m_lastChangeAt < SettleSeconds || m_last.replyAwaited) wake = nextFrame;
  // What moves does so at the frame rate; what has a due time wakes the loop right then, and
  // what the game needs at once (a condition checked every frame) waits for the frame's turn.
  wake = std::min(wake, std::max(m_last.pictureChangesAt, nextFrame));
  wake = std::min(wake, m_last.gameDueAt > m_last.startedAt ? m_last.gameDueAt : nextFrame);
  return std::max(0.0, wake - now);
}

}  // namespace engine::draw
