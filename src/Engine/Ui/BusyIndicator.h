#pragma once
// The small busy sign in the bottom-right corner while the game is held (Engine::Hold): three
// dots, one lit at a time. An element that survives screen changes, drawn like any other.
#include "Engine/Core/Element.h"
#include "Engine/Core/Ref.h"

namespace engine {

class World;

class BusyIndicator {
 public:
  static constexpr int Dots = 3;
  // How many times a second the lit dot moves on.
  static constexpr double StepsPerSecond = 4;

  // Shows the sign (made at first need) with the dot for `now` lit.
  void Show(World& world, double now);
  void Hide();

 private:
  Element& Build(World& world);
  Ref<Element> m_root;
};

}  // namespace engine
