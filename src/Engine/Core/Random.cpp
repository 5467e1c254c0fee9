#include "Engine/Core/Random.h"

#include "Engine/Engine.h"

namespace engine {

Random& Random::Shared() { return Engine::Current().random(); }

}  // namespace engine
