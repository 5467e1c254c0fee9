#pragma once
// The bounds every player of a run shares: a deadline and a budget of requests. A player asks
// for a request before each one and stops when it is refused.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace loadgen {

class RunLimits {
 public:
  explicit RunLimits(std::int64_t maxRequests) : m_budget(maxRequests) {}

  void SetDeadline(std::chrono::steady_clock::time_point deadline) { m_deadline = deadline; }
  bool Take() {
    if (std::chrono::steady_clock::now() >= m_deadline) return false;
    return m_budget.fetch_sub(1, std::memory_order_relaxed) > 0;
  }

 private:
  std::atomic<std::int64_t> m_budget;
  std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::time_point::max();
};

}  // namespace loadgen
