#pragma once
// The uniform random generator the deal draws from. It lives here, below every other layer, so
// that the game and the service draw the same numbers from the same seed. A large deal draws
// many thousands of numbers, so it is a small fast one (xoshiro256**) with unbiased bounded
// draws, inline where the deal calls it.
#include <array>
#include <cstdint>

namespace deal {

class Random {
 public:
  explicit Random(std::uint64_t seed) { Seed(seed); }
  void Seed(std::uint64_t seed);
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(span)));
  }
  // A float in [minInclusive, maxInclusive).
  float Range(float minInclusive, float maxInclusive);
  float value() { return Range(0.0f, 1.0f); }

 private:
  static constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  std::uint64_t Next() {
    const std::uint64_t result = RotateLeft(m_state[1] * 5, 7) * 9;
    const std::uint64_t shifted = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= shifted;
    m_state[3] = RotateLeft(m_state[3], 45);
    return result;
  }

  // Uniform in [0, bound) for bounds below 2^32, without modulo bias (Lemire's
  // multiply-and-reject).
  std::uint64_t Below(std::uint64_t bound) {
    const auto bound32 = static_cast<std::uint32_t>(bound);
    std::uint64_t product = (Next() >> 32) * bound32;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound32) {
      const std::uint32_t threshold = static_cast<std::uint32_t>(-bound32) % bound32;
      while (low < threshold) {
        product = (Next() >> 32) * bound32;
        low = static_cast<std::uint32_t>(product);
      }
    }
    return product >> 32;
  }

  std::array<std::uint64_t, 4> m_state{};
};

}  // namespace deal
