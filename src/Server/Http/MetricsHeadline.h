#pragma once
// The few numbers an operator looks at first, over the time between two readings of the
// metrics' totals: requests a second, server errors (5xx answers) a second, and the time within
// which 99 of 100 requests were handled, read from the histogram's buckets the way Prometheus's
// histogram_quantile reads them (linear within the bucket it falls in).
#include <nlohmann/json.hpp>

#include <optional>

#include "Server/Http/Metrics.h"

namespace server {

struct MetricsHeadline {
  double requestsPerSecond = 0;
  double errorsPerSecond = 0;
  std::optional<double> p99Seconds;  // none: no request in the window
  bool p99BeyondBuckets = false;     // slower than the largest bound, which p99Seconds then holds

  static MetricsHeadline Between(const Metrics::Totals& earlier, const Metrics::Totals& later, double seconds);
  nlohmann::json ToJson() const;
};

}  // namespace server
