#pragma once
#include "Engine/Ui/Event.h"
#include "Engine/Ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  Event<> onClick;
  // The main action of what is on top: Enter presses it while no control has the keyboard focus.
  bool isDefault = false;
  // A press as a player makes it: nothing when the button cannot be used.
  bool Click() {
    if (!CanInteract()) return false;
    onClick.Invoke();
    return true;
  }
};

}  // namespace engine
