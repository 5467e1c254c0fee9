#pragma once
// How much password work the service takes on: the pool that hashes and checks passwords, and
// how many wrong e-mail sign-ins an account or an address may make before it must wait.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace server {

struct PasswordLimits {
  std::size_t threads = 0;  // 0: one per core
  std::size_t queue = 0;    // checks waiting for a thread, more are refused with 429; 0: 8 per thread
  // Wrong passwords for one account from one client address; then that address waits for the
  // window's end on that account, while its owner elsewhere signs in as before.
  std::size_t failuresPerAccount = 10;
  std::size_t failuresPerAddress = 50;
  // Wrong passwords for one account from all addresses together (a guesser with many addresses);
  // past it the account is slowed, not locked: one password attempt per spacing, 2 s at first and
  // doubling with every further this many failures, up to a minute.
  std::size_t failuresBeforeSlowing = 10;
  // Counted from an account's or address's first failure; once the limit is reached its
  // password sign-ins wait until the window ends.
  std::int64_t failureWindowSeconds = 15 * 60;

  std::size_t Threads() const;
  std::size_t Queue() const { return queue > 0 ? queue : 8 * Threads(); }
};

inline std::size_t PasswordLimits::Threads() const {
  if (threads > 0) return threads;
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace server
