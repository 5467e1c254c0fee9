#pragma once
// Keeps a failure that repeats from flooding the log: a line of one kind (a database that cannot
// be reached, the descriptor limit reached) is written, then at most one more per interval, which
// says how many were left out in between. Thread-safe.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

class LogLimiter {
 public:
  explicit LogLimiter(std::chrono::steady_clock::duration interval) : m_interval(interval) {}

  // Whether a line of `kind` may be written now; if so, `leftOut` is how many were not since the
  // last one written.
  bool Allow(std::string_view kind, std::uint64_t& leftOut);

 private:
  struct Slot {
    std::chrono::steady_clock::time_point written;
    std::uint64_t leftOut = 0;
  };
  const std::chrono::steady_clock::duration m_interval;
  std::mutex m_mutex;
  std::map<std::string, Slot, std::less<>> m_slots;
};

}  // namespace server
