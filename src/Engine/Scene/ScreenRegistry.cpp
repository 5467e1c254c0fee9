#include "Engine/Scene/ScreenRegistry.h"

#include <stdexcept>

namespace engine {

std::unique_ptr<Element> ScreenRegistry::Build(const std::string& name) const {
  auto it = m_factories.find(name);
  // The engine asks only for names it has checked; anything else is a programming error.
  if (it == m_factories.end()) throw std::logic_error("no screen named \"" + name + "\"");
  return it->second();
}

std::vector<std::string> ScreenRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, factory] : m_factories) names.push_back(name);
  return names;
}

}  // namespace engine
