/*
 * Builds the engine on the first call, setting only the content folder, and hands out that same
 * engine afterwards.
 */
#include "FuzzEngine.h"

#include <memory>

#include "Engine/Engine.h"

namespace fuzz {

engine::Engine& FuzzEngine() {
  static const std::unique_ptr<engine::Engine> made = [] {
    engine::EngineOptions options;
    options.app.contentPath = PAIRLY_CONTENT_DIR;
    return std::make_unique<engine::Engine>(std::move(options));
  }();
  return *made;
}

}  // namespace fuzz
