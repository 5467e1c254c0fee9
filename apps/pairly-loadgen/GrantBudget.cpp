#include "GrantBudget.h"

namespace loadgen {

std::int64_t GrantBudget::MinuteNow() {
  // The wall clock, as the server's: its minutes are the server's minutes on this machine.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::minutes>(now).count();
}

bool GrantBudget::TryTake() {
  std::lock_guard lock(m_mutex);
  if (m_inFlight) return false;
  const std::int64_t minute = MinuteNow();
  if (minute != m_minute) {
    m_minute = minute;
    m_answered = 0;
  }
  if (m_answered >= m_perMinute) return false;
  m_inFlight = true;
  return true;
}

void GrantBudget::Answered() {
  std::lock_guard lock(m_mutex);
  m_inFlight = false;
  const std::int64_t minute = MinuteNow();
  if (minute != m_minute) {
    m_minute = minute;
    m_answered = 0;
  }
  ++m_answered;
}

}  // namespace loadgen
