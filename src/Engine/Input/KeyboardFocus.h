#pragma once
// Playing with the keyboard: a focus over the controls a player could tap now (the buttons and
// toggles that are shown, usable and not covered — on the current screen or the popup on top),
// moved by the arrow keys to the nearest such control in the arrow's direction, and pressed
// through the same pointer path as a tap at its centre.
#include <optional>
#include <vector>

#include "Engine/Core/Geometry.h"
#include "Engine/Core/Ref.h"

namespace engine {

class Element;
class Engine;
class World;

enum class FocusDirection { Left, Right, Up, Down };

class KeyboardFocus {
 public:
  // The focused control while a player could still tap it; none otherwise.
  Element* Focused(const World& world) const;
  bool IsFocused(const Element& element) const { return m_focused.get() == &element; }
  // Moves the focus to the nearest control in `direction`; with none focused yet, to the
  // control nearest the top left. Returns the control focused after the move.
  Element* Move(const World& world, FocusDirection direction);
  // Presses the focused control as a tap would (queued for the next frame's input step); with
  // nothing focused, the default button a player could tap now (a popup's main action). False
  // when there is neither.
  bool Press(Engine& engine) const;

  // The controls a player could tap now, in tree order.
  static std::vector<Element*> Candidates(const World& world);

 private:
  Ref<Element> m_focused;
};

}  // namespace engine
