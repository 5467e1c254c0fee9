#pragma once
// The real clock moved by a fixed amount: it runs like the real one from another instant. The
// game's own service uses it when the player starts the game at another date (play-testing a
// season or a gold rush), so the service and the device agree on the day.
#include <cstdint>

#include "Server/SystemClock.h"

namespace server {

class ShiftedClock final : public Clock {
 public:
  // Reads `startMs` (ms since 1970, UTC) now, and moves on from it at the real pace.
  explicit ShiftedClock(std::int64_t startMs) : m_shiftMs(startMs - SystemClock().NowMs()) {}
  std::int64_t NowMs() const override { return SystemClock().NowMs() + m_shiftMs; }

 private:
  const std::int64_t m_shiftMs;
};

}  // namespace server
