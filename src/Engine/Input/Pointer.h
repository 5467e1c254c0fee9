#pragma once
// Pointer input on the logical canvas (mouse or touch): presses, drags and wheel turns routed
// to the topmost control under the pointer.
#include "Engine/Core/Geometry.h"
#include "Engine/Core/Ref.h"

namespace engine {

class Element;
class World;

enum class PointerPhase { Down, Move, Up, Wheel };

struct PointerEvent {
  PointerPhase phase;
  Vec2 position;  // canvas coordinates (centre origin, y up)
  float wheel = 0;
};

class PointerRouter {
 public:
  void Dispatch(World& world, const PointerEvent& event);
  Element* focusedInput() const { return m_focused.get(); }
  // The topmost shown element under `position` that catches presses (the control it is part
  // of, if any).
  static Element* HitTest(const World& world, Vec2 position);

 private:
  void Press(Element& target, Vec2 position);
  void Drag(Element& target, Vec2 position);
  void Release(World& world, Vec2 position);
  Ref<Element> m_pressed;
  Ref<Element> m_focused;
  Vec2 m_pressAt;
};

}  // namespace engine
