#include "Server/Http/Metrics.h"

#include <sstream>

#include "Server/Storage/Schema.h"

namespace server {

namespace {
const std::string kUnmatched = "unmatched";
}

Metrics::Metrics() { Register(kUnmatched); }

void Metrics::Register(const std::string& route) {
  if (!m_routes.contains(route)) m_routes.emplace(route, std::make_unique<RouteStats>());
}

Metrics::RouteStats& Metrics::StatsFor(const std::string& route) {
  auto found = m_routes.find(route);
  return *(found != m_routes.end() ? found->second : m_routes.at(kUnmatched));
}

void Metrics::Histogram::Add(double seconds) {
  count.fetch_add(1, std::memory_order_relaxed);
  microseconds.fetch_add(static_cast<std::uint64_t>(seconds * 1e6), std::memory_order_relaxed);
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    if (seconds <= kBuckets[i]) buckets[i].fetch_add(1, std::memory_order_relaxed);
  }
}

void Metrics::RecordQueueWait(double seconds) { m_queueWait.Add(seconds); }

void Metrics::AddReading(std::string family, std::string type, std::string help,
                         std::vector<std::pair<std::string, std::function<double()>>> series) {
  m_readings.push_back(Reading{std::move(family), std::move(type), std::move(help), std::move(series)});
}

void Metrics::Record(const std::string& route, int status, int code, double seconds) {
  RouteStats& stats = StatsFor(route);
  stats.requests.fetch_add(1, std::memory_order_relaxed);
  const bool failed = status >= 400;
  if (failed) {
    stats.failures.fetch_add(1, std::memory_order_relaxed);
    const std::lock_guard lock(m_failuresMutex);
    ++m_failures[{m_routes.contains(route) ? route : kUnmatched, status, code}];
  }
  stats.microseconds.fetch_add(static_cast<std::uint64_t>(seconds * 1e6), std::memory_order_relaxed);
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    if (seconds <= kBuckets[i]) stats.buckets[i].fetch_add(1, std::memory_order_relaxed);
  }
}

std::uint64_t Metrics::Count(const std::string& route) const {
  auto found = m_routes.find(route);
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
  RenderFailures(out);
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
  out << "# HELP pairly_queue_wait_seconds Time a request waited for a worker after it arrived whole.\n"
         "# TYPE pairly_queue_wait_seconds histogram\n";
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    out << "pairly_queue_wait_seconds_bucket{le=\"" << kBuckets[i] << "\"} " << m_queueWait.buckets[i].load() << "\n";
  }
  out << "pairly_queue_wait_seconds_bucket{le=\"+Inf\"} " << m_queueWait.count.load() << "\n"
      << "pairly_queue_wait_seconds_sum " << static_cast<double>(m_queueWait.microseconds.load()) / 1e6 << "\n"
      << "pairly_queue_wait_seconds_count " << m_queueWait.count.load() << "\n";
  out << "# HELP pairly_requests_in_flight Requests being handled now.\n# TYPE pairly_requests_in_flight gauge\n"
      << "pairly_requests_in_flight " << m_inFlight.load() << "\n";
  for (const Reading& reading : m_readings) {
    out << "# HELP " << reading.family << " " << reading.help << "\n# TYPE " << reading.family << " " << reading.type
        << "\n";
    for (const auto& [series, read] : reading.series) out << series << " " << read() << "\n";
  }
  out << "# HELP pairly_build_info The server's version and the database schema it writes.\n"
         "# TYPE pairly_build_info gauge\n"
      << "pairly_build_info{version=\"" << PAIRLY_VERSION << "\",schema=\"" << Schema::kCurrentVersion << "\"} 1\n";
  return out.str();
}

void Metrics::RenderFailures(std::ostream& out) const {
  out << "# HELP pairly_request_errors_total Requests answered with an error, by route, HTTP status and error "
         "code (1123: the database or the service unavailable; 4xxx: the request refused).\n"
         "# TYPE pairly_request_errors_total counter\n";
  const std::lock_guard lock(m_failuresMutex);
  for (const auto& [key, count] : m_failures) {
    const auto& [route, status, code] = key;
    out << "pairly_request_errors_total{route=\"" << route << "\",status=\"" << status << "\",code=\"" << code
        << "\"} " << count << "\n";
  }
}

}  // namespace server
