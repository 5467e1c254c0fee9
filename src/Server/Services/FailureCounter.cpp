#include "Server/Services/FailureCounter.h"

#include <algorithm>

namespace server {

std::int64_t FailureCounter::WaitMs(const std::string& key, std::int64_t nowMs) {
  const std::lock_guard lock(m_mutex);
  const auto found = m_windows.find(key);
  if (found == m_windows.end() || found->second.failures < m_limit) return 0;
  const std::int64_t endMs = found->second.startMs + m_windowMs;
  return endMs > nowMs ? endMs - nowMs : 0;
}

std::int64_t FailureCounter::TakeTurn(const std::string& key, std::int64_t nowMs, std::int64_t baseSpacingMs,
                                      std::int64_t maxSpacingMs) {
  const std::lock_guard lock(m_mutex);
  const auto found = m_windows.find(key);
  if (found == m_windows.end() || found->second.failures < m_limit) return 0;
  Window& window = found->second;
  if (window.startMs + m_windowMs <= nowMs) return 0;
  const std::size_t doublings = std::min<std::size_t>(16, (window.failures - m_limit) / std::max<std::size_t>(1, m_limit));
  const std::int64_t spacing = std::min(maxSpacingMs, baseSpacingMs << doublings);
  if (window.turnTaken && nowMs < window.lastTurnMs + spacing) return window.lastTurnMs + spacing - nowMs;
  window.turnTaken = true;
  window.lastTurnMs = nowMs;
  return 0;
}

void FailureCounter::RecordFailure(const std::string& key, std::int64_t nowMs) {
  const std::lock_guard lock(m_mutex);
  Prune(nowMs);
  auto [found, added] = m_windows.try_emplace(key, Window{nowMs, 0});
  if (!added && found->second.startMs + m_windowMs <= nowMs) found->second = Window{nowMs, 0};
  // A count of zero means the window has just started, so each window is queued once.
  if (found->second.failures == 0) m_order.emplace_back(key, nowMs);
  ++found->second.failures;
}

void FailureCounter::Forget(const std::string& key) {
  const std::lock_guard lock(m_mutex);
  m_windows.erase(key);
}

std::int64_t FailureCounter::LongestWaitMs(const std::function<bool(const std::string&)>& matches, std::int64_t nowMs) {
  const std::lock_guard lock(m_mutex);
  std::int64_t longest = 0;
  for (const auto& [key, window] : m_windows) {
    if (window.failures < m_limit || !matches(key)) continue;
    longest = std::max(longest, window.startMs + m_windowMs - nowMs);
  }
  return longest;
}

void FailureCounter::ForgetMatching(const std::function<bool(const std::string&)>& matches) {
  const std::lock_guard lock(m_mutex);
  std::erase_if(m_windows, [&](const auto& entry) { return matches(entry.first); });
}

void FailureCounter::Prune(std::int64_t nowMs) {
  while (!m_order.empty()) {
    const auto& [key, startMs] = m_order.front();
    const auto found = m_windows.find(key);
    const bool stale = found == m_windows.end() || found->second.startMs != startMs;
    const bool ended = startMs + m_windowMs <= nowMs;
    // Stopping only below capacity leaves room for a new key: with capacity 3 and 3 live windows,
    // the oldest goes.
    if (!stale && !ended && m_windows.size() < m_capacity) break;
    if (!stale) m_windows.erase(found);
    m_order.pop_front();
  }
}

}  // namespace server
