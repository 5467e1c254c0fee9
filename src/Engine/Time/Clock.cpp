/*
 * Gives elapsed time, the date-time and waiting, from the system's clocks or from a counter moved
 * by hand. Elapsed time and sleeping rest on the steady clock, so a change of the system date does
 * not disturb them. The virtual clock adds its counter to a fixed start instead.
 */
#include "Engine/Time/Clock.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SystemClock::SystemClock() : m_startSeconds(SteadySeconds()) {}

SystemClock::SystemClock(DateTime startUtc) : m_startSeconds(SteadySeconds()), m_startUtc(startUtc.ToUniversalTime()) {}

double SystemClock::ElapsedSeconds() const { return SteadySeconds() - m_startSeconds; }

DateTime SystemClock::UtcNow() const {
  if (m_startUtc) return m_startUtc->AddSeconds(ElapsedSeconds());
  using namespace std::chrono;
  // The unit of system_clock differs between platforms, hence the cast; 1,500 ns then make 15
  // ticks.
  const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch());
  return DateTime::FromUnixTicks(sinceEpoch.count() / 100);
}

void SystemClock::Sleep(double seconds) {
  if (seconds <= 0) return;
  const double until = ElapsedSeconds() + seconds;
  // sleep_for may wake early on some systems; loop until the interval has really passed.
  while (ElapsedSeconds() < until) {
    std::this_thread::sleep_for(std::chrono::duration<double>(until - ElapsedSeconds()));
  }
}

VirtualClock::VirtualClock(DateTime startUtc) : m_startUtc(startUtc.ToUniversalTime()) {}

DateTime VirtualClock::UtcNow() const { return m_startUtc + TimeSpan::FromSeconds(m_elapsed); }

void VirtualClock::Advance(double seconds) {
  // Zero and negative steps are dropped, which keeps elapsed time from going backwards.
  if (seconds > 0) m_elapsed += seconds;
}

}  // namespace engine
