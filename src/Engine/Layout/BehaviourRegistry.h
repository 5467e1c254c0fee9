#pragma once
// Behaviour classes by the name a layout file gives them ("behaviour": "PopupAggrement"). Each
// engine owns one (Engine::behaviours), filled by the game that runs on it.
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Element.h"

namespace engine {

class BehaviourRegistry {
 public:
  using Factory = std::function<Behaviour&(Element&)>;

  template <class T>
  void Register(const std::string& name) {
    m_factories[name] = [](Element& element) -> Behaviour& { return element.AddComponent<T>(); };
  }
  // A class whose behaviours are made by `factory`: a game hands its own dependencies to each
  // behaviour it builds this way, before the behaviour wakes (see Element::AdoptComponent).
  void Register(const std::string& name, Factory factory) { m_factories[name] = std::move(factory); }
  bool Has(const std::string& name) const { return m_factories.contains(name); }
  // Adds the named behaviour to the element; false when no class has that name.
  bool Add(const std::string& name, Element& element) const;

 private:
  std::map<std::string, Factory> m_factories;
};

}  // namespace engine
