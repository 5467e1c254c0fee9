#pragma once
// The game's screens and behaviour classes, made known to the engine.
namespace engine {
class BehaviourRegistry;
class Engine;
}

namespace pairly {

class GameContext;

// Registers every behaviour class by the name layouts give it; each behaviour built is handed
// `game`, which must outlive the engine's world.
void RegisterBehaviours(engine::BehaviourRegistry& registry, GameContext& game);
// Registers every behaviour class and every screen, by its screen name, with the engine; in a
// cheat build (IS_CHEAT) the cheat screens too.
void RegisterScreens(engine::Engine& engine, GameContext& game);
// The screens only a cheat build has (the cheats menu), by screen name. RegisterScreens adds
// them in a cheat build; the shipped build has no way to them.
void RegisterCheatScreens(engine::Engine& engine);

}  // namespace pairly
