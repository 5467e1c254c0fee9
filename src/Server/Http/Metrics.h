#pragma once
// What an operator watches, written as Prometheus text: requests by route, with their HTTP status
// and error code (a refused purchase is not an unreachable database); how long handlers took and
// how long requests waited for a worker; requests in flight; open HTTP connections; the database
// pool and, on SQLite, the size of group commits; the process; the build. Routes are registered
// before the server starts, so counting a request by route takes no lock beyond its outcome's.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Server/Histogram.h"

namespace server {

class ConnectionRegistry;
class DbPool;

class Metrics {
 public:
  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

  // Counts one request as in flight while it lives: from the request being read to its handler
  // having finished.
  class InFlight {
   public:
    explicit InFlight(std::atomic<std::int64_t>& gauge) : m_gauge(&gauge) { m_gauge->fetch_add(1); }
    InFlight(InFlight&& other) noexcept : m_gauge(std::exchange(other.m_gauge, nullptr)) {}
    InFlight& operator=(InFlight&&) = delete;
    InFlight(const InFlight&) = delete;
    ~InFlight() { End(); }
    void End() {
      if (m_gauge) std::exchange(m_gauge, nullptr)->fetch_sub(1);
    }

   private:
    std::atomic<std::int64_t>* m_gauge;
  };

  // The counts an operator's headline is worked out from (see MetricsHeadline): every route's
  // requests, the ones answered 5xx, and their handler times in one histogram's buckets.
  struct Totals {
    std::uint64_t requests = 0;
    std::uint64_t serverErrors = 0;
    std::vector<std::uint64_t> atOrBelow = std::vector<std::uint64_t>(kBuckets.size(), 0);  // per kBuckets bound
    std::int64_t inFlight = 0;
  };

  Metrics();
  void Register(const std::string& route);
  // One answered request: the HTTP status, the error code of the answer (0 when it succeeded)
  // and the time its handler took.
  void Record(const std::string& route, int status, int code, double seconds);
  // From the request being read to a worker starting on it.
  void RecordQueueWait(double seconds);
  InFlight Arrived() { return InFlight(m_inFlight); }

  // What the gauges read when the text is written. The pool is held weakly: it closes on Stop.
  void Watch(std::weak_ptr<const DbPool> pool) { m_pool = std::move(pool); }
  void Watch(const ConnectionRegistry& connections, std::size_t connectionLimit);
  // The worker threads: more requests in flight than these means requests wait for a worker.
  void SetWorkers(std::size_t workers) { m_workers = workers; }

  std::string Render() const;
  std::uint64_t Count(const std::string& route) const;
  // Requests of every route so far.
  std::uint64_t CountAll() const;
  Totals totals() const;

 private:
  struct RouteStats {
    std::atomic<std::uint64_t> requests{0};
    std::atomic<std::uint64_t> failures{0};
    std::atomic<std::uint64_t> serverErrors{0};
    Histogram durations{{kBuckets.begin(), kBuckets.end()}};
    mutable std::mutex outcomesMutex;
    std::map<std::pair<int, int>, std::uint64_t> outcomes;  // (status, code) -> answers
  };
  RouteStats& StatsFor(const std::string& route);
  void RenderRoutes(class MetricsText& text) const;
  void RenderHttp(MetricsText& text) const;
  void RenderPool(MetricsText& text) const;
  static void RenderProcess(MetricsText& text);

  std::map<std::string, std::unique_ptr<RouteStats>> m_routes;
  Histogram m_queueWait{{kBuckets.begin(), kBuckets.end()}};
  std::atomic<std::int64_t> m_inFlight{0};
  std::size_t m_workers = 0;
  std::weak_ptr<const DbPool> m_pool;
  const ConnectionRegistry* m_connections = nullptr;
  std::size_t m_connectionLimit = 0;
};

}  // namespace server
