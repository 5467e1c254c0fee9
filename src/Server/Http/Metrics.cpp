#include "Server/Http/Metrics.h"

#include "Server/BuildInfo.h"
#include "Server/Http/ConnectionRegistry.h"
#include "Server/Http/MetricsText.h"
#include "Server/ProcessStats.h"
#include "Server/Storage/DbPool.h"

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

void Metrics::Record(const std::string& route, int status, int code, double seconds) {
  RouteStats& stats = StatsFor(route);
  stats.requests.fetch_add(1, std::memory_order_relaxed);
  if (status >= 400) stats.failures.fetch_add(1, std::memory_order_relaxed);
  if (status >= 500) stats.serverErrors.fetch_add(1, std::memory_order_relaxed);
  stats.durations.Observe(seconds);
  std::lock_guard lock(stats.outcomesMutex);
  ++stats.outcomes[{status, code}];
}

void Metrics::RecordQueueWait(double seconds) { m_queueWait.Observe(seconds); }

void Metrics::Watch(const ConnectionRegistry& connections, std::size_t connectionLimit) {
  m_connections = &connections;
  m_connectionLimit = connectionLimit;
}

std::uint64_t Metrics::Count(const std::string& route) const {
  auto found = m_routes.find(route);
  // Unlike Record, this does not fall back to the shared entry: an unregistered route gives 0.
  return found == m_routes.end() ? 0 : found->second->requests.load();
}

std::uint64_t Metrics::CountAll() const {
  std::uint64_t total = 0;
  for (const auto& [route, stats] : m_routes) total += stats->requests.load();
  return total;
}

Metrics::Totals Metrics::totals() const {
  Totals totals;
  for (const auto& [route, stats] : m_routes) {
    totals.requests += stats->requests.load();
    totals.serverErrors += stats->serverErrors.load();
    for (std::size_t i = 0; i < kBuckets.size(); ++i) totals.atOrBelow[i] += stats->durations.AtOrBelow(i);
  }
  totals.inFlight = m_inFlight.load();
  return totals;
}

std::string Metrics::Render() const {
  MetricsText text;
  RenderRoutes(text);
  RenderHttp(text);
  RenderPool(text);
  RenderProcess(text);
  text.Family("pairly_build_info", "gauge", "Always 1; the labels name the version and git revision of this build.");
  text.Sample("pairly_build_info", {{"version", BuildInfo::Version()}, {"revision", BuildInfo::Revision()}},
              std::uint64_t{1});
  return text.text();
}

void Metrics::RenderRoutes(MetricsText& text) const {
  text.Family("pairly_requests_total", "counter", "Requests answered, by route.");
  for (const auto& [route, stats] : m_routes) text.Sample("pairly_requests_total", {{"route", route}}, stats->requests.load());
  text.Family("pairly_request_failures_total", "counter", "Requests answered with an error, by route.");
  for (const auto& [route, stats] : m_routes) {
    text.Sample("pairly_request_failures_total", {{"route", route}}, stats->failures.load());
  }
  text.Family("pairly_responses_total", "counter",
              "Requests answered, by route, HTTP status and error code (0 when the request succeeded).");
  for (const auto& [route, stats] : m_routes) {
    std::lock_guard lock(stats->outcomesMutex);
    for (const auto& [outcome, count] : stats->outcomes) {
      text.Sample("pairly_responses_total",
                  {{"route", route}, {"status", std::to_string(outcome.first)}, {"code", std::to_string(outcome.second)}},
                  count);
    }
  }
  text.Family("pairly_request_duration_seconds", "histogram", "Time a request's handler took, by route.");
  for (const auto& [route, stats] : m_routes) {
    text.Buckets("pairly_request_duration_seconds", {{"route", route}}, stats->durations);
  }
}

void Metrics::RenderHttp(MetricsText& text) const {
  text.Family("pairly_request_queue_wait_seconds", "histogram",
              "Time from a request being read to a worker starting on it.");
  text.Buckets("pairly_request_queue_wait_seconds", {}, m_queueWait);
  text.Family("pairly_requests_in_flight", "gauge", "Requests read and not yet handled (queued for a worker or running), health and metrics aside.");
  text.Sample("pairly_requests_in_flight", {}, static_cast<double>(m_inFlight.load()));
  if (m_workers > 0) {
    text.Family("pairly_worker_threads", "gauge", "Threads running requests (--workers); more in flight are queued.");
    text.Sample("pairly_worker_threads", {}, std::uint64_t{m_workers});
  }
  if (m_connections == nullptr) return;
  text.Family("pairly_http_connections", "gauge", "Open HTTP connections.");
  text.Sample("pairly_http_connections", {}, std::uint64_t{m_connections->size()});
  text.Family("pairly_http_connections_limit", "gauge", "The most HTTP connections served at once (--max-connections).");
  text.Sample("pairly_http_connections_limit", {}, std::uint64_t{m_connectionLimit});
}

void Metrics::RenderPool(MetricsText& text) const {
  const std::shared_ptr<const DbPool> pool = m_pool.lock();
  if (!pool) return;
  const DbPool::Stats stats = pool->stats();
  text.Family("pairly_db_pool_size", "gauge", "The most database connections the pool opens.");
  text.Sample("pairly_db_pool_size", {}, std::uint64_t{stats.size});
  text.Family("pairly_db_pool_open", "gauge", "Database connections open (or being opened).");
  text.Sample("pairly_db_pool_open", {}, std::uint64_t{stats.open});
  text.Family("pairly_db_pool_in_use", "gauge", "Database connections leased to a request.");
  text.Sample("pairly_db_pool_in_use", {}, std::uint64_t{stats.inUse});
  text.Family("pairly_db_pool_waits_total", "counter", "Times a request found every connection taken and waited.");
  text.Sample("pairly_db_pool_waits_total", {}, stats.waits);
  text.Family("pairly_db_pool_wait_seconds_total", "counter", "Time requests spent waiting for a connection.");
  text.Sample("pairly_db_pool_wait_seconds_total", {}, stats.waitSeconds);
  text.Family("pairly_db_commit_batch_size", "histogram",
              "Write requests carried by each group commit (SQLite: all writes; PostgreSQL: one player's).");
  text.Buckets("pairly_db_commit_batch_size", {}, pool->commitBatchSizes());
}

void Metrics::RenderProcess(MetricsText& text) {
  const ProcessStats process = ProcessStats::Read();
  text.Family("process_resident_memory_bytes", "gauge", "Resident memory size in bytes.");
  text.Sample("process_resident_memory_bytes", {}, process.residentBytes);
  text.Family("process_open_fds", "gauge", "Open file descriptors.");
  text.Sample("process_open_fds", {}, process.openFiles);
  text.Family("process_max_fds", "gauge", "The most file descriptors the process may open.");
  text.Sample("process_max_fds", {}, process.maxOpenFiles);
  text.Family("process_cpu_seconds_total", "counter", "User and system CPU time spent in seconds.");
  text.Sample("process_cpu_seconds_total", {}, process.cpuSeconds);
  text.Family("process_start_time_seconds", "gauge", "Start time of the process since the Unix epoch in seconds.");
  text.Sample("process_start_time_seconds", {}, process.startTimeSeconds);
}

}  // namespace server
