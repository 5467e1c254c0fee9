/*
 * Keeps atomic counters for each registered route and writes them out as Prometheus text. The
 * constructor registers the entry that StatsFor falls back on, so requests for unknown routes are
 * counted together and cannot add new series. The map itself has no lock: Register must be done
 * before other threads call Record, Count or Render, after which only the atomics change.
 */
#include "Server/Http/Metrics.h"

#include <sstream>

namespace server {

namespace {
const std::string kUnmatched = "unmatched";
}

Metrics::Metrics() { Register(kUnmatched); }

void Metrics::Register(const std::string& route) {
  // Registering a route again keeps the counters it already has.
  if (!m_routes.contains(route)) m_routes.emplace(route, std::make_unique<RouteStats>());
}

Metrics::RouteStats& Metrics::StatsFor(const std::string& route) {
  auto found = m_routes.find(route);
  return *(found != m_routes.end() ? found->second : m_routes.at(kUnmatched));
}

void Metrics::Record(const std::string& route, bool failed, double seconds) {
  RouteStats& stats = StatsFor(route);
  stats.requests.fetch_add(1, std::memory_order_relaxed);
  if (failed) stats.failures.fetch_add(1, std::memory_order_relaxed);
  // Summed as whole microseconds, so an integer add is enough: 0.25 s adds 250000. Render divides
  // back to seconds.
  stats.microseconds.fetch_add(static_cast<std::uint64_t>(seconds * 1e6), std::memory_order_relaxed);
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    // Buckets are cumulative: 0.003 s adds to the 0.005 bucket and to all the larger ones. A
    // request of 3 s adds to none and shows only under +Inf, which Render takes from the request
    // count.
    if (seconds <= kBuckets[i]) stats.buckets[i].fetch_add(1, std::memory_order_relaxed);
  }
}

std::uint64_t Metrics::Count(const std::string& route) const {
  auto found = m_routes.find(route);
  // Unlike Record, this does not fall back to the shared entry: an unregistered route gives 0.
  return found == m_routes.end() ? 0 : found->second->requests.load();
}

std::string Metrics::Render() const {
  std::ostringstream out;
  out << "# HELP pairly_requests_total Requests answered, by route.\n# TYPE pairly_requests_total counter\n";
  for (const auto& [route, stats] : m_routes) {
    out << "pairly_requests_total{route=\"" << route << "\"} " << stats->requests.load() << "\n";
  }
  out << "# HELP pairly_request_failures_total Requests answered with an error, by route.\n"
         "# TYPE pairly_request_failures_total counter\n";
  for (const auto& [route, stats] : m_routes) {
    out << "pairly_request_failures_total{route=\"" << route << "\"} " << stats->failures.load() << "\n";
  }
  out << "# HELP pairly_request_duration_seconds Time to answer a request, by route.\n"
         "# TYPE pairly_request_duration_seconds histogram\n";
  for (const auto& [route, stats] : m_routes) {
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
      out << "pairly_request_duration_seconds_bucket{route=\"" << route << "\",le=\"" << kBuckets[i] << "\"} "
          << stats->buckets[i].load() << "\n";
    }
    out << "pairly_request_duration_seconds_bucket{route=\"" << route << "\",le=\"+Inf\"} "
        << stats->requests.load() << "\n";
    out << "pairly_request_duration_seconds_sum{route=\"" << route << "\"} "
        << static_cast<double>(stats->microseconds.load()) / 1e6 << "\n";
    out << "pairly_request_duration_seconds_count{route=\"" << route << "\"} " << stats->requests.load() << "\n";
  }
  return out.str();
}

}  // namespace server
