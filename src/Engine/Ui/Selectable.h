#pragma once
// The base of the controls a player can act on.
#include "Engine/Core/Component.h"
#include "Engine/Core/Element.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;
  // Interactable, and on an element that is shown.
  bool CanInteract() const { return interactable && element() != nullptr && element()->activeInHierarchy(); }
  void DescribeVisible(Description& out) const override {
    if (!interactable) out.emplace_back("interactable", "false");
  }
};

}  // namespace engine
