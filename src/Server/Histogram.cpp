#include "Server/Histogram.h"

namespace server {

Histogram::Histogram(std::vector<double> bounds)
    : m_bounds(std::move(bounds)), m_buckets(std::make_unique<std::atomic<std::uint64_t>[]>(m_bounds.size())) {}

// The count first and the largest bound next, so a reader that takes the buckets from the
// smallest up and the count last never sees a smaller figure above a larger one.
void Histogram::Observe(double value) {
  m_count.fetch_add(1);
  m_sum.fetch_add(value, std::memory_order_relaxed);
  for (std::size_t i = m_bounds.size(); i-- > 0;) {
    if (value > m_bounds[i]) break;
    m_buckets[i].fetch_add(1);
  }
}

}  // namespace server
