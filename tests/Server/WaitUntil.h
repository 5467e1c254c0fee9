#pragma once
// Waits for a condition the servers reach on their own; the bound only ends a failed test.
#include <chrono>
#include <functional>
#include <thread>

namespace pairly_test {

inline bool WaitUntil(const std::function<bool()>& reached) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!reached()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace pairly_test
