#pragma once
// Latencies in microseconds, counted in buckets about 3% wide (32 per power of two), so a long
// run at a high rate costs a fixed few kilobytes and percentiles stay within a few percent.
#include <array>
#include <cstddef>
#include <cstdint>

namespace loadgen {

class LatencyHistogram {
 public:
  void Add(std::uint64_t microseconds);
  void Merge(const LatencyHistogram& other);
  std::uint64_t count() const { return m_count; }
  // The upper edge of the bucket that holds the given fraction (0.5, 0.99) of the samples, in ms.
  double PercentileMs(double fraction) const;

 private:
  static constexpr int kSubBits = 5;
  static constexpr std::size_t kSub = std::size_t{1} << kSubBits;
  static constexpr std::size_t kBuckets = (64 - kSubBits + 1) * kSub;
  static std::size_t IndexOf(std::uint64_t value);
  static std::uint64_t UpperEdge(std::size_t index);

  std::array<std::uint64_t, kBuckets> m_counts{};
  std::uint64_t m_count = 0;
};

}  // namespace loadgen
