/*
 * Implements the Clock interface with a single query returning a 64-bit integer.
 */
#pragma once
#include "Server/Clock.h"

namespace server {

class SystemClock final : public Clock {
 public:
  std::int64_t NowMs() const override;
};

}  // namespace server
