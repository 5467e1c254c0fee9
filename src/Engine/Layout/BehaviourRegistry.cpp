/*
 * Adds a behaviour to an element by running the factory stored under its name.
 */
#include "Engine/Layout/BehaviourRegistry.h"

namespace engine {

bool BehaviourRegistry::Add(const std::string& name, Element& element) const {
  auto it = m_factories.find(name);
  if (it == m_factories.end()) return false;
  it->second(element);
  return true;
}

}  // namespace engine
