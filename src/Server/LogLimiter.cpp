/*
 * Decides per kind, under one mutex, whether a line may be written; refusals are counted in the
 * kind's slot until the next allowed line reports them and restarts the interval.
 */
#include "Server/LogLimiter.h"

namespace server {

bool LogLimiter::Allow(std::string_view kind, std::uint64_t& leftOut) {
  const auto now = std::chrono::steady_clock::now();
  const std::lock_guard lock(m_mutex);
  auto found = m_slots.find(kind);
  if (found == m_slots.end()) {
    m_slots.emplace(std::string(kind), Slot{now, 0});
    leftOut = 0;
    return true;
  }
  Slot& slot = found->second;
  if (now - slot.written < m_interval) {
    ++slot.leftOut;
    return false;
  }
  leftOut = slot.leftOut;
  slot = Slot{now, 0};
  return true;
}

}  // namespace server
