#include "Deal/Random.h"

namespace deal {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
  // Spread the seed over the whole state: xoshiro must not start from all zeros.
  for (auto& word : m_state) word = SplitMix(seed);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // 24 random bits: every float step of [0, 1) equally likely.
  const float unit = static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24);
  return minInclusive + unit * (maxInclusive - minInclusive);
}

}  // namespace deal
