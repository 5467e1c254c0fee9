#pragma once
// What the framework's code is handed instead of reaching for globals: the framework's managers
// and the engine with its device services (the clock, the random source). A context is made
// once per run, before any screen is built; every manager it makes is bound to it before any of
// them wakes, so no manager or screen depends on who woke first. The game's context
// (pairly::GameContext) adds the game's managers.
#include <memory>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Element.h"
#include "Engine/Core/Random.h"
#include "Engine/Time/Clock.h"

namespace engine {
class Engine;
}

namespace vastion {

class AdsManager;
class Artemis;
class Calliope;
class Gaia;
class Hermes;
class Hestia;
class Iris;
class Olympus;
class Pandora;
class PlatformsManager;

class Context {
 public:
  // The framework's managers alone, awake (framework tests; the game makes a GameContext).
  static std::unique_ptr<Context> Create(engine::Engine& engine);

  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  virtual ~Context();

  engine::Engine& engine() const { return m_engine; }
  // The device clock (frame time, engine time, the local date-time) and the shared random
  // source, as this run's engine has them.
  engine::Clock& clock() const;
  engine::Random& random() const;

  Gaia& gaia() const { return *m_gaia; }
  Hestia& hestia() const { return *m_hestia; }
  Hermes& hermes() const { return *m_hermes; }
  Calliope& calliope() const { return *m_calliope; }
  Iris& iris() const { return *m_iris; }
  Pandora& pandora() const { return *m_pandora; }
  Olympus& olympus() const { return *m_olympus; }
  Artemis& artemis() const { return *m_artemis; }
  AdsManager& ads() const { return *m_ads; }
  PlatformsManager& platforms() const { return *m_platforms; }

 protected:
  // Makes the framework's managers, bound to this context; none wakes yet.
  explicit Context(engine::Engine& engine);
  // Puts `manager` on an element of its own that survives screen changes (named as the
  // manager's class, "Gaia (Singleton)"); it wakes at WakeManagers.
  template <class T>
  T& Keep(std::unique_ptr<T> manager);
  // Attaches every manager kept so far to the world, in the order they were made: each wakes
  // with every other already in place.
  void WakeManagers();

 private:
  void KeepElement(std::unique_ptr<engine::Element> element);
  static std::unique_ptr<engine::Element> ManagerElement(const std::type_info& type);

  engine::Engine& m_engine;
  std::vector<std::unique_ptr<engine::Element>> m_asleep;
  Gaia* m_gaia = nullptr;
  Hestia* m_hestia = nullptr;
  Hermes* m_hermes = nullptr;
  Calliope* m_calliope = nullptr;
  Iris* m_iris = nullptr;
  Pandora* m_pandora = nullptr;
  Olympus* m_olympus = nullptr;
  Artemis* m_artemis = nullptr;
  AdsManager* m_ads = nullptr;
  PlatformsManager* m_platforms = nullptr;
};

// A behaviour of the framework: handed its context by whoever builds it (the game's behaviour
// registry, the context itself for the managers) before it wakes.
class ContextBehaviour : public engine::Behaviour {
 public:
  void BindContext(Context& context) { m_context = &context; }
  bool HasContext() const { return m_context != nullptr; }
  // The context this behaviour was built with; a behaviour built without one is a fault of
  // whoever built it, and ends the run with a line naming the class.
  Context& Framework() const;
  // Ends the run with a line naming `who`'s class, built without the context it needs.
  [[noreturn]] static void Unbound(const engine::Component& who);

 private:
  Context* m_context = nullptr;
};

template <class T>
T& Context::Keep(std::unique_ptr<T> manager) {
  auto element = ManagerElement(typeid(T));
  T& kept = element->AdoptComponent(std::move(manager));
  KeepElement(std::move(element));
  return kept;
}

}  // namespace vastion
