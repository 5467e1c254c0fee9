#include "Scripts/Screens.h"

#include "Engine/Engine.h"
#include "Engine/Layout/BehaviourRegistry.h"
#include "Engine/Layout/LayoutLoader.h"
#include "Scripts/Layouts/FirstLoading.h"
#include "Scripts/Popups/PopupAggrement.h"
#include "Vastion/Gaia/Base/PopupError.h"
#include "Vastion/Singleton.h"

namespace pairly {
namespace {

// Screen name → the layout file of the same name, whose root names the screen's class.
constexpr const char* ScreenNames[] = {
    "FirstLoading",
};

}  // namespace

void RegisterBehaviours() {
  auto& registry = engine::BehaviourRegistry::Global();
  registry.Register<vastion::SingletonForObject>("SingletonForObject");
  registry.Register<vastion::PopupError>("PopupError");
  registry.Register<FirstLoading>("FirstLoading");
  registry.Register<PopupAggrement>("PopupAggrement");
}

void RegisterScreens(engine::Engine& engine) {
  RegisterBehaviours();
  for (const char* name : ScreenNames) {
    engine.screens().Register(name, [screen = std::string(name)] { return engine::LayoutLoader::LoadScreen(screen); });
  }
}

}  // namespace pairly
