#pragma once
// A manager of the run. The game's code reaches its managers through the context it was built
// with (Vastion/Context.h), which makes every manager before any screen wakes. `Instance()`
// stays as the way in for code that has no context to hand: it finds the live component of the
// type (the one the context made), or makes an element for it that survives screen changes
// (bound to no context). Once the instance has been destroyed, or the application is quitting,
// the singleton is shut for the rest of the run and gives nothing.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Element.h"
#include "Engine/Engine.h"
#include "Vastion/Context.h"

namespace vastion {

template <class T>
class Singleton : public ContextBehaviour {
 public:
  static T* Instance() {
    auto& engine = engine::Engine::Current();
    std::lock_guard lock(m_Lock);
    if (m_runId != engine.runId()) {
      // A new run (a new engine) starts with a fresh singleton.
      m_runId = engine.runId();
      m_ShuttingDown = false;
      m_Instance.reset();
    }
    if (engine.quitRequested()) m_ShuttingDown = true;
    if (m_ShuttingDown) return nullptr;
    if (!m_Instance) {
      T* found = engine.world().template FindComponent<T>();
      if (found == nullptr) {
        auto element = std::make_unique<engine::Element>(engine::ClassName(typeid(T)) + " (Singleton)");
        element->MarkDontDestroyOnLoad();
        found = &element->template AddComponent<T>();
        engine.world().AttachRoot(std::move(element));
      }
      m_Instance = found;
    }
    return m_Instance.get();
  }

  static bool IsShutDown() { return m_ShuttingDown; }

  ~Singleton() override {
    if (m_Instance.get() == static_cast<engine::Behaviour*>(this)) m_ShuttingDown = true;
  }

 private:
  static inline bool m_ShuttingDown = false;
  static inline std::mutex m_Lock;
  static inline engine::Ref<T> m_Instance;
  static inline std::uint64_t m_runId = 0;
};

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
