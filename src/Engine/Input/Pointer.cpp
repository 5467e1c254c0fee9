/*
 * Finds the control under the pointer and turns a press, its moves and its release into slides,
 * scrolls and clicks. Down stores the pressed element, Move acts on that stored element wherever
 * the pointer has gone, and Up compares it with what lies under the release. A wheel turn needs no
 * press and goes to the list under the pointer. HitTest keeps no state, so other code can ask what
 * a tap would reach.
 */
#include "Engine/Input/Pointer.h"

#include <algorithm>

#include "Engine/Scene/World.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Toggle.h"

namespace engine {
namespace {

// A control catches presses even while it cannot be used, so a disabled button still covers what
// lies behind it. A plain image does so only with raycastTarget, as a backdrop needs.
bool CatchesPresses(const Element& element) {
  if (element.GetComponent<Selectable>() != nullptr) return true;
  const auto* image = element.GetComponent<Image>();
  return image != nullptr && image->raycastTarget;
}

template <class T>
T* InSelfOrAncestors(Element* element) {
  // Starts with the element itself, so the nearest match wins. A null element gives null, which
  // the wheel case relies on when nothing is hit.
  for (; element != nullptr; element = element->parent()) {
    if (auto* found = element->GetComponent<T>()) return found;
  }
  return nullptr;
}

// A press on a part of a control (a button's picture) is a press on the control.
Element& Handler(Element& element) {
  auto* control = InSelfOrAncestors<Selectable>(&element);
  return control != nullptr ? *control->element() : element;
}

// Walks in tree order and lets each later hit replace the earlier one: children win over their
// parent, later siblings over earlier ones. A hidden element ends its whole branch. Children are
// tested even when the parent's rectangle misses the point, since they may reach beyond it.
void HitTestIn(Element& element, Vec2 position, Element*& topmost) {
  if (!element.activeSelf() || element.destroyRequested()) return;
  if (CatchesPresses(element) && element.WorldRect().Contains(position)) topmost = &Handler(element);
  for (const auto& child : element.children()) HitTestIn(*child, position, topmost);
}

}  // namespace

Element* PointerRouter::HitTest(const World& world, Vec2 position) {
  Element* topmost = nullptr;
  for (const auto& root : world.roots()) HitTestIn(*root, position, topmost);
  return topmost;
}

void PointerRouter::Dispatch(World& world, const PointerEvent& event) {
  switch (event.phase) {
    case PointerPhase::Down:
      // A new press forgets an earlier one whose release never came.
      m_pressed.reset();
      if (Element* target = HitTest(world, event.position)) Press(*target, event.position);
      break;
    case PointerPhase::Move:
      // The pointer may have left the element; the drag stays with the one that was pressed.
      if (Element* target = m_pressed.get()) Drag(*target, event.position);
      break;
    case PointerPhase::Up:
      Release(world, event.position);
      break;
    case PointerPhase::Wheel:
      if (auto* list = InSelfOrAncestors<ScrollList>(HitTest(world, event.position))) list->ScrollBy(-event.wheel * 60);
      break;
  }
}

void PointerRouter::Press(Element& target, Vec2 position) {
  m_pressed = &target;
  m_pressAt = position;
  // A slider jumps to the point of the press at once, without waiting for a move.
  if (auto* slider = target.GetComponent<Slider>()) {
    Drag(target, position);
    (void)slider;
  }
}

void PointerRouter::Drag(Element& target, Vec2 position) {
  if (auto* slider = target.GetComponent<Slider>()) {
    const Rect rect = target.WorldRect();
    // With xMin 100 and width 200, a pointer at x 150 gives 0.25, so a slider from 0 to 10 goes to
    // 2.5. A pointer past either end is clamped to that end, and a width of zero gives the minimum
    // instead of a division by zero.
    const float share = rect.width > 0 ? (position.x - rect.xMin) / rect.width : 0;
    slider->Slide(slider->minValue + std::clamp(share, 0.0f, 1.0f) * (slider->maxValue - slider->minValue));
    return;
  }
  if (auto* list = InSelfOrAncestors<ScrollList>(&target); list != nullptr && list->CanInteract()) {
    const float delta = list->axis == ScrollAxis::Vertical ? position.y - m_pressAt.y : m_pressAt.x - position.x;
    list->ScrollBy(delta);
    // Moving the start point along makes each delta the step since the last event. From y 100 to
    // 110 to 130 a vertical list scrolls by 10, then 20; from a fixed start it would be 10, then
    // 30.
    m_pressAt = position;
  }
}

void PointerRouter::Release(World& world, Vec2 position) {
  Element* pressed = m_pressed.get();
  // Cleared before any handler runs, so the press is over on every way out.
  m_pressed.reset();
  // A press counts as a click only when it ends on the element it began on.
  if (pressed == nullptr || HitTest(world, position) != pressed) return;
  if (auto* button = pressed->GetComponent<Button>()) {
    button->Click();
  } else if (auto* toggle = pressed->GetComponent<Toggle>()) {
    toggle->Click();
  } else if (auto* field = pressed->GetComponent<InputField>(); field != nullptr && field->CanInteract()) {
    m_focused = pressed;
  }
}

}  // namespace engine
