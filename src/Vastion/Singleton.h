#pragma once
#include <string_view>

#include "Engine/Core/Element.h"
#include "Engine/Engine.h"
#include "Vastion/Context.h"

namespace vastion {

// Placed on an element in a layout, keeps that element alive across screen changes, once for
// the run: when its screen is shown again (first loading, after the options leave offline mode
// or change the account), the copy that screen brings is dropped and the element kept the first
// time goes on as it was (its music plays on, unrestarted and undoubled).
class SingletonForObject : public ContextBehaviour {
 public:
  void Awake() override {
    engine::Element& own = *element();
    engine::Engine& engine = Framework().engine();
    if (Kept(engine, own.name()) != nullptr) {
      own.SetActive(false);
      own.Destroy();
      return;
    }
    engine.DontDestroyOnLoad(own);
  }

  // The element named `name` kept alive across screen changes by an earlier copy, if any. A
  // screen's behaviour wakes before the elements of its layout, so it can bind to the kept
  // element before its own copy is dropped.
  static engine::Element* Kept(const engine::Engine& engine, std::string_view name) {
    for (const auto& root : engine.world().roots()) {
      if (root->destroyRequested() || !root->dontDestroyOnLoad() || root->name() != name) continue;
      if (root->GetComponent<SingletonForObject>() != nullptr) return root.get();
    }
    return nullptr;
  }
};

}  // namespace vastion
