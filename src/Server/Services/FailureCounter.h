#pragma once
// Counts failures per key (an e-mail address, a client address) in a fixed window from each key's
// first failure, and says how long a key that reached its limit must wait. It holds at most
// `capacity` keys, dropping the oldest windows first, so keys made up by a client cannot grow it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class FailureCounter {
 public:
  FailureCounter(std::size_t limit, std::int64_t windowMs, std::size_t capacity = 100'000)
      : m_limit(limit), m_windowMs(windowMs), m_capacity(capacity) {}

  // Milliseconds until `key` may try again; 0 when it may now.
  std::int64_t WaitMs(const std::string& key, std::int64_t nowMs);
  // For a key past its limit, one attempt per spacing instead of none: milliseconds until the
  // next may start (0: this one may, and the spacing starts now). 0 for a key under its limit.
  // The spacing doubles with every further `limit` failures, from `baseSpacingMs` up to `maxSpacingMs`.
  std::int64_t TakeTurn(const std::string& key, std::int64_t nowMs, std::int64_t baseSpacingMs,
                        std::int64_t maxSpacingMs);
  void RecordFailure(const std::string& key, std::int64_t nowMs);
  void Forget(const std::string& key);
  // For the operator console, which looks keys up by a part of them (every address of one
  // e-mail): a walk over all keys, for rare use only.
  std::int64_t LongestWaitMs(const std::function<bool(const std::string&)>& matches, std::int64_t nowMs);
  void ForgetMatching(const std::function<bool(const std::string&)>& matches);

 private:
  struct Window {
    std::int64_t startMs;
    std::size_t failures;
    std::int64_t lastTurnMs = 0;
    bool turnTaken = false;
  };
  // Drops windows that ended, oldest first, and the oldest ones beyond the capacity.
  void Prune(std::int64_t nowMs);

  const std::size_t m_limit;
  const std::int64_t m_windowMs;
  const std::size_t m_capacity;
  std::mutex m_mutex;
  std::unordered_map<std::string, Window> m_windows;
  // Keys in the order their windows started (a key's entry is stale when its window restarted).
  std::deque<std::pair<std::string, std::int64_t>> m_order;
};

}  // namespace server
