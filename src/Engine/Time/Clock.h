#pragma once
// The one source of time for the engine and everything above it. The desktop runs on the
// system clock; headless runs use virtual time, which moves only when the frame loop or a
// blocking wait moves it, so a test that waits two seconds costs no wall time.
#include <memory>
#include <optional>

#include "Engine/Time/DateTime.h"

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock was made; never goes backwards.
  virtual double ElapsedSeconds() const = 0;
  // The device's date-time now, as a local or a UTC reading.
  virtual DateTime UtcNow() const = 0;
  DateTime LocalNow() const { return UtcNow().ToLocalTime(); }
  // Blocks the caller for at least `seconds` of this clock's time.
  virtual void Sleep(double seconds) = 0;
  // Called by the frame loop after a frame of `seconds`; real clocks ignore it.
  virtual void FrameAdvanced(double seconds) { (void)seconds; }
  virtual bool IsVirtual() const { return false; }
};

class SystemClock final : public Clock {
 public:
  SystemClock();
  // Reads `startUtc` now and runs on from it at the system's pace (a device set to another date).
  explicit SystemClock(DateTime startUtc);
  double ElapsedSeconds() const override;
  DateTime UtcNow() const override;
  void Sleep(double seconds) override;

 private:
  double m_startSeconds;
  std::optional<DateTime> m_startUtc;
};

class VirtualClock final : public Clock {
 public:
  // Starts at `startUtc` (the real current time when none is given).
  explicit VirtualClock(DateTime startUtc = SystemClock().UtcNow());
  double ElapsedSeconds() const override { return m_elapsed; }
  DateTime UtcNow() const override;
  void Sleep(double seconds) override { Advance(seconds); }
  void FrameAdvanced(double seconds) override { Advance(seconds); }
  bool IsVirtual() const override { return true; }
  void Advance(double seconds);

 private:
  DateTime m_startUtc;
  double m_elapsed = 0.0;
};

}  // namespace engine
