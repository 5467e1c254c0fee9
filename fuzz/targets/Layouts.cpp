// Layout files as LayoutLoader builds them into element trees, with the game's behaviour classes
// known and the shipped prefabs at hand. A content fault must be a LayoutError naming it; any
// other failure escapes and is reported.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "Engine/Engine.h"
#include "Engine/Layout/LayoutLoader.h"
#include "FuzzEngine.h"
#include "FuzzInput.h"
#include "Scripts/GameContext.h"
#include "Scripts/Screens.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    // Kept for the whole process, as the engine it stands on is: never destroyed before it.
    static pairly::GameContext& context = *pairly::GameContext::Create(fuzz::FuzzEngine()).release();
    pairly::RegisterBehaviours(fuzz::FuzzEngine().behaviours(), context);
    return true;
  }();
  (void)ready;
  const fuzz::FuzzInput input(data, size);
  const std::string_view text = input.Rest();
  // Read as layout files are: comments allowed.
  const nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, true);
  if (document.is_discarded()) return 0;
  try {
    engine::LayoutLoader::Build(document, "fuzz");
  } catch (const engine::LayoutError&) {
  }
  return 0;
}
