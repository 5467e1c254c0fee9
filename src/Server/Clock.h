#pragma once
// The service's source of time, handed to every service so tests can move time on purpose
// (energy recharge, ticket expiry, leaderboard resets) without waiting.
#include <cstdint>

namespace server {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970-01-01T00:00:00Z.
  virtual std::int64_t NowMs() const = 0;
};

}  // namespace server
