#pragma once
// Request counts, failures and latencies by route, failures by status and code, the time
// requests wait for a worker, requests in flight and gauges read when written (connections,
// the database pool), as Prometheus text. Routes are registered before the server starts, so
// recording a request takes no lock; only a failure's (route, status, code) count does.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace server {

class Metrics {
 public:
  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1.0,  2.5};
  Metrics();
  void Register(const std::string& route);
  // A request answered with `status` (a failure from 400) and error `code` (0 for none).
  void Record(const std::string& route, int status, int code, double seconds);
  // How long a request waited between arriving whole and a worker taking it.
  void RecordQueueWait(double seconds);
  void InFlight(int change) { m_inFlight.fetch_add(change, std::memory_order_relaxed); }
  // Values read each time the metrics are written, of one family of `type` ("gauge" or
  // "counter"): each series by its whole name, labels included ("pairly_db_connections{state=
  // \"idle\"}").
  void AddReading(std::string family, std::string type, std::string help,
                  std::vector<std::pair<std::string, std::function<double()>>> series);
  void ClearReadings() { m_readings.clear(); }
  std::string Render() const;
  std::uint64_t Count(const std::string& route) const;

 private:
  struct RouteStats {
    std::atomic<std::uint64_t> requests{0};
    std::atomic<std::uint64_t> failures{0};
    std::atomic<std::uint64_t> microseconds{0};
    std::array<std::atomic<std::uint64_t>, kBuckets.size()> buckets{};
  };
  struct Histogram {
    std::atomic<std::uint64_t> count{0};
    std::atomic<std::uint64_t> microseconds{0};
    std::array<std::atomic<std::uint64_t>, kBuckets.size()> buckets{};
    void Add(double seconds);
  };
  struct Reading {
    std::string family;
    std::string type;
    std::string help;
    std::vector<std::pair<std::string, std::function<double()>>> series;
  };
  RouteStats& StatsFor(const std::string& route);
  void RenderFailures(std::ostream& out) const;

  std::map<std::string, std::unique_ptr<RouteStats>> m_routes;
  mutable std::mutex m_failuresMutex;
  std::map<std::tuple<std::string, int, int>, std::uint64_t> m_failures;  // (route, status, code)
  Histogram m_queueWait;
  std::atomic<std::int64_t> m_inFlight{0};
  std::vector<Reading> m_readings;
};

}  // namespace server
