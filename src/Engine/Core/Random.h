#pragma once
// The shared uniform random generator. Seedable, so that a test or a `--seed` run deals the
// same cards every time.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed) : m_engine(seed) {}
  void Seed(std::uint64_t seed) { m_engine.seed(seed); }
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  float value() { return Range(0.0f, 1.0f); }

  // The running engine's generator.
  static Random& Shared();

 private:
  std::mt19937_64 m_engine;
};

}  // namespace engine
