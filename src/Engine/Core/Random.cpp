#include "Engine/Core/Random.h"

#include "Engine/Engine.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
  return distribution(m_engine);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> distribution(minInclusive, maxInclusive);
  return distribution(m_engine);
}

Random& Random::Shared() { return Engine::Current().random(); }

}  // namespace engine
