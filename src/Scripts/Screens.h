#pragma once
// The game's screens and behaviour classes, made known to the engine.
namespace engine {
class Engine;
}

namespace pairly {

// Registers every behaviour class by the name layouts give it (once per process).
void RegisterBehaviours();
// Registers every screen by its screen name with the engine.
void RegisterScreens(engine::Engine& engine);

}  // namespace pairly
