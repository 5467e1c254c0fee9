#pragma once
// Request counts, failures and latencies by route, written as Prometheus text. Routes are
// registered before the server starts, so recording takes no lock.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace server {

class Metrics {
 public:
  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1.0,  2.5};
  Metrics();
  void Register(const std::string& route);
  void Record(const std::string& route, bool failed, double seconds);
  std::string Render() const;
  std::uint64_t Count(const std::string& route) const;

 private:
  struct RouteStats {
    std::atomic<std::uint64_t> requests{0};
    std::atomic<std::uint64_t> failures{0};
    std::atomic<std::uint64_t> microseconds{0};
    std::array<std::atomic<std::uint64_t>, kBuckets.size()> buckets{};
  };
  RouteStats& StatsFor(const std::string& route);

  std::map<std::string, std::unique_ptr<RouteStats>> m_routes;
};

}  // namespace server
