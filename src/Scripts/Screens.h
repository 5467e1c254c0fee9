#pragma once
// The game's screens and behaviour classes, made known to the engine.
namespace engine {
class BehaviourRegistry;
class Engine;
}

namespace pairly {

// Registers every behaviour class by the name layouts give it.
void RegisterBehaviours(engine::BehaviourRegistry& registry);
// Registers every behaviour class and every screen, by its screen name, with the engine.
void RegisterScreens(engine::Engine& engine);

}  // namespace pairly
