#include "LatencyHistogram.h"

#include <bit>
#include <cmath>

namespace loadgen {

std::size_t LatencyHistogram::IndexOf(std::uint64_t value) {
  if (value < kSub) return static_cast<std::size_t>(value);
  const int highest = 63 - std::countl_zero(value);
  const int shift = highest - kSubBits;
  const std::size_t sub = static_cast<std::size_t>(value >> shift) & (kSub - 1);
  return static_cast<std::size_t>(shift + 1) * kSub + sub;
}

std::uint64_t LatencyHistogram::UpperEdge(std::size_t index) {
  if (index < kSub) return index;
  const std::size_t shift = index / kSub - 1;
  const std::uint64_t lower = (kSub + index % kSub) << shift;
  return lower + (std::uint64_t{1} << shift) - 1;
}

void LatencyHistogram::Add(std::uint64_t microseconds) {
  ++m_counts[IndexOf(microseconds)];
  ++m_count;
}

void LatencyHistogram::Merge(const LatencyHistogram& other) {
  for (std::size_t i = 0; i < kBuckets; ++i) m_counts[i] += other.m_counts[i];
  m_count += other.m_count;
}

double LatencyHistogram::PercentileMs(double fraction) const {
  if (m_count == 0) return 0.0;
  const auto rank = static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(m_count)));
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < kBuckets; ++i) {
    seen += m_counts[i];
    if (seen >= rank && m_counts[i] > 0) return static_cast<double>(UpperEdge(i)) / 1000.0;
  }
  return static_cast<double>(UpperEdge(kBuckets - 1)) / 1000.0;
}

}  // namespace loadgen
