#pragma once
// A piece of state or behaviour attached to an element (a text, a button, a screen's logic).
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Engine/Core/Ref.h"

namespace engine {

class Element;

// A class's name without namespaces ("Gaia" for vastion::Gaia).
std::string ClassName(const std::type_info& type);

// Name/value pairs a component reports about itself, for the terminal driver and bug reports.
using Description = std::vector<std::pair<std::string, std::string>>;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Element* element() const { return m_element; }
  const LifeToken& Life() const { return m_life; }

  // The component's kind as the terminal driver prints it ("Button", "PopupAggrement").
  virtual std::string TypeName() const;
  // What a player sees of this component (texts, toggles, slider values).
  virtual void DescribeVisible(Description& out) const { (void)out; }
  // Everything worth knowing, including state a player cannot see.
  virtual void DescribeAll(Description& out) const { DescribeVisible(out); }

 private:
  friend class Element;
  Element* m_element = nullptr;
  LifeToken m_life;
};

}  // namespace engine
