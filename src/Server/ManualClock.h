#pragma once
// A clock that moves only when told to; safe to read from the server's threads while a test
// moves it.
#include <atomic>

#include "Server/Clock.h"

namespace server {

class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t startMs) : m_nowMs(startMs) {}
  std::int64_t NowMs() const override { return m_nowMs.load(); }
  void AdvanceMs(std::int64_t ms) { m_nowMs += ms; }
  void AdvanceSeconds(std::int64_t seconds) { AdvanceMs(seconds * 1000); }
  void SetMs(std::int64_t ms) { m_nowMs = ms; }

 private:
  std::atomic<std::int64_t> m_nowMs;
};

}  // namespace server
