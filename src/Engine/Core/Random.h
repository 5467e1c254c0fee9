#pragma once
// The shared uniform random generator. Seedable, so that a test or a `--seed` run deals the
// same cards every time. It is the deal's own generator (Deal/Random.h), so that a board dealt
// here from a seed is the board the service replays from the same seed.
#include <cstdint>

#include "Deal/Random.h"

namespace engine {

class Random : public deal::Random {
 public:
  using deal::Random::Random;

  // The running engine's generator.
  static Random& Shared();
};

}  // namespace engine
