#pragma once
// A Prometheus-style histogram that any thread may add to without a lock: fixed upper bounds,
// a count per bound (ascending bounds; cumulative counts, as the text format wants them), the number of observations and
// their sum.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace server {

class Histogram {
 public:
  explicit Histogram(std::vector<double> bounds);
  void Observe(double value);

  const std::vector<double>& bounds() const { return m_bounds; }
  // Observations at or below bounds()[i].
  std::uint64_t AtOrBelow(std::size_t i) const { return m_buckets[i].load(); }
  std::uint64_t count() const { return m_count.load(); }
  double sum() const { return m_sum.load(std::memory_order_relaxed); }

 private:
  std::vector<double> m_bounds;
  std::unique_ptr<std::atomic<std::uint64_t>[]> m_buckets;
  std::atomic<std::uint64_t> m_count{0};
  std::atomic<double> m_sum{0.0};
};

}  // namespace server
