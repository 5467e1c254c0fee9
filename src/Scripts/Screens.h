#pragma once
// The game's screens and behaviour classes, made known to the engine.
namespace engine {
class BehaviourRegistry;
class Engine;
}

namespace pairly {

// Registers every behaviour class by the name layouts give it.
void RegisterBehaviours(engine::BehaviourRegistry& registry);
// Registers every behaviour class and every screen, by its screen name, with the engine; in a
// cheat build (IS_CHEAT) the cheat screens too.
void RegisterScreens(engine::Engine& engine);
// The screens only a cheat build has (the cheats menu), by screen name. RegisterScreens adds
// them in a cheat build; the shipped build has no way to them.
void RegisterCheatScreens(engine::Engine& engine);

}  // namespace pairly
