#pragma once
// Screens by name: each name builds its element tree (usually from its layout file, with the
// screen's behaviour on the root).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Element.h"

namespace engine {

class ScreenRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Element>()>;
  void Register(const std::string& name, Factory factory) { m_factories[name] = std::move(factory); }
  bool Has(const std::string& name) const { return m_factories.contains(name); }
  std::unique_ptr<Element> Build(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Factory> m_factories;
};

}  // namespace engine
