#pragma once
// A headless engine over the shipped content, made once for the whole run: the parsers that are
// reached through the engine's singletons or read prefabs from the content folder need one.
namespace engine {
class Engine;
}

namespace fuzz {

engine::Engine& FuzzEngine();

}  // namespace fuzz
