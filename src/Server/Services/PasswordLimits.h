#pragma once
// How much password work the service takes on: the pool that hashes and checks passwords, and
// how many wrong e-mail sign-ins an account or an address may make before it must wait.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <thread>

namespace server {

struct PasswordLimits {
  std::size_t threads = 0;  // 0: one per core, within half the request workers
  // Checks waiting for a thread, more are refused with 429; none: as many as keep password work
  // within half the request workers.
  std::optional<std::size_t> queue;
  // A check holds the request worker that asked for it while it waits and runs, so password work
  // is kept to half of the server's workers (--workers): a flood of sign-ins leaves the other half
  // to everyone else.
  std::size_t requestWorkers = 16;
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
  std::size_t Queue() const;

 private:
  std::size_t HalfTheWorkers() const { return std::max<std::size_t>(1, requestWorkers / 2); }
};

inline std::size_t PasswordLimits::Threads() const {
  if (threads > 0) return threads;
  return std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), HalfTheWorkers());
}

inline std::size_t PasswordLimits::Queue() const {
  if (queue) return *queue;
  return HalfTheWorkers() > Threads() ? HalfTheWorkers() - Threads() : 0;
}

}  // namespace server
