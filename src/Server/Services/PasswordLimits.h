#pragma once
// How much password work the service takes on: the pool that hashes and checks passwords, and
// how many wrong e-mail sign-ins an account or an address may make before it must wait.
#include <cstddef>
#include <cstdint>

namespace server {

struct PasswordLimits {
  std::size_t threads = 2;
  std::size_t queue = 4;  // checks waiting for a thread; more are refused with 429
  std::size_t failuresPerAccount = 10;
  std::size_t failuresPerAddress = 50;
  // Counted from an account's or address's first failure; once the limit is reached its
  // password sign-ins wait until the window ends.
  std::int64_t failureWindowSeconds = 15 * 60;
};

}  // namespace server
