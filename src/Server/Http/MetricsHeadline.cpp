#include "Server/Http/MetricsHeadline.h"

#include <cmath>

namespace server {

MetricsHeadline MetricsHeadline::Between(const Metrics::Totals& earlier, const Metrics::Totals& later, double seconds) {
  MetricsHeadline headline;
  const auto delta = [](std::uint64_t before, std::uint64_t after) { return after >= before ? after - before : 0; };
  const std::uint64_t requests = delta(earlier.requests, later.requests);
  if (seconds > 0) {
    headline.requestsPerSecond = static_cast<double>(requests) / seconds;
    headline.errorsPerSecond = static_cast<double>(delta(earlier.serverErrors, later.serverErrors)) / seconds;
  }
  if (requests == 0) return headline;
  const double rank = 0.99 * static_cast<double>(requests);
  double lowerBound = 0;
  std::uint64_t below = 0;
  for (std::size_t i = 0; i < Metrics::kBuckets.size(); ++i) {
    const std::uint64_t upTo = delta(earlier.atOrBelow[i], later.atOrBelow[i]);
    if (static_cast<double>(upTo) >= rank) {
      const double inBucket = static_cast<double>(upTo - below);
      const double fraction = inBucket > 0 ? (rank - static_cast<double>(below)) / inBucket : 1.0;
      headline.p99Seconds = lowerBound + (Metrics::kBuckets[i] - lowerBound) * fraction;
      return headline;
    }
    lowerBound = Metrics::kBuckets[i];
    below = upTo;
  }
  headline.p99Seconds = Metrics::kBuckets.back();
  headline.p99BeyondBuckets = true;
  return headline;
}

nlohmann::json MetricsHeadline::ToJson() const {
  // Rounded: the page shows a few digits, and the stored row stays short.
  const auto rounded = [](double value) { return std::round(value * 100.0) / 100.0; };
  nlohmann::json out = {{"requestsPerSecond", rounded(requestsPerSecond)},
                        {"errorsPerSecond", rounded(errorsPerSecond)},
                        {"p99Ms", nullptr},
                        {"p99BeyondBuckets", p99BeyondBuckets}};
  if (p99Seconds) out["p99Ms"] = rounded(*p99Seconds * 1000.0);
  return out;
}

}  // namespace server
