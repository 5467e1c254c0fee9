#include "Engine/Input/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Engine.h"
#include "Engine/Input/Pointer.h"
#include "Engine/Scene/World.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Toggle.h"

namespace engine {
namespace {

Vec2 Centre(const Element& element) {
  const Rect rect = element.WorldRect();
  return {rect.xMin + rect.width / 2, rect.yMin + rect.height / 2};
}

bool Pressable(const Element& element) {
  if (const auto* button = element.GetComponent<Button>()) return button->CanInteract();
  if (const auto* toggle = element.GetComponent<Toggle>()) return toggle->CanInteract();
  return false;
}

// How far `to` lies from `from` going in `direction`: none when it is not that way at all.
// Straying off the arrow's line counts double, so the control straight ahead wins over a
// nearer one off to the side.
std::optional<float> Distance(Vec2 from, Vec2 to, FocusDirection direction) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;  // y points up
  float ahead = 0;
  float aside = 0;
  switch (direction) {
    case FocusDirection::Left: ahead = -dx, aside = dy; break;
    case FocusDirection::Right: ahead = dx, aside = dy; break;
    case FocusDirection::Up: ahead = dy, aside = dx; break;
    case FocusDirection::Down: ahead = -dy, aside = dx; break;
  }
  if (ahead <= 0.5f) return std::nullopt;
  return ahead + 2 * std::abs(aside);
}

}  // namespace

std::vector<Element*> KeyboardFocus::Candidates(const World& world) {
  std::vector<Element*> found;
  world.ForEachElement([&](Element& element) {
    if (element.destroyRequested() || !element.activeInHierarchy() || !Pressable(element)) return;
    // Covered (by a popup's backdrop, say) when a tap at its centre would land elsewhere.
    if (PointerRouter::HitTest(world, Centre(element)) == &element) found.push_back(&element);
  });
  return found;
}

Element* KeyboardFocus::Focused(const World& world) const {
  Element* focused = m_focused.get();
  if (focused == nullptr) return nullptr;
  const auto candidates = Candidates(world);
  return std::find(candidates.begin(), candidates.end(), focused) != candidates.end() ? focused : nullptr;
}

Element* KeyboardFocus::Move(const World& world, FocusDirection direction) {
  const auto candidates = Candidates(world);
  if (candidates.empty()) {
    m_focused.reset();
    return nullptr;
  }
  // The candidates found once serve both the check of the focus and the search from it.
  Element* current = m_focused.get();
  if (std::find(candidates.begin(), candidates.end(), current) == candidates.end()) current = nullptr;
  if (current == nullptr) {
    // Reading order: the top row first, then from the left.
    m_focused = *std::min_element(candidates.begin(), candidates.end(), [](Element* a, Element* b) {
      const Vec2 ca = Centre(*a);
      const Vec2 cb = Centre(*b);
      return -ca.y + ca.x * 0.25f < -cb.y + cb.x * 0.25f;
    });
    return m_focused.get();
  }
  const Vec2 from = Centre(*current);
  Element* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (Element* candidate : candidates) {
    if (candidate == current) continue;
    const auto distance = Distance(from, Centre(*candidate), direction);
    if (distance && *distance < bestDistance) {
      bestDistance = *distance;
      best = candidate;
    }
  }
  if (best != nullptr) m_focused = best;
  return m_focused.get();
}

bool KeyboardFocus::Press(Engine& engine) const {
  Element* focused = Focused(engine.world());
  if (focused == nullptr) {
    // Only a default that is not covered counts: the one of the popup on top, not of the screen below.
    const auto candidates = Candidates(engine.world());
    const auto main = std::find_if(candidates.begin(), candidates.end(), [](Element* candidate) {
      const auto* button = candidate->GetComponent<Button>();
      return button != nullptr && button->isDefault;
    });
    if (main == candidates.end()) return false;
    focused = *main;
  }
  const Vec2 centre = Centre(*focused);
  engine.QueuePointer({PointerPhase::Down, centre});
  engine.QueuePointer({PointerPhase::Up, centre});
  return true;
}

}  // namespace engine
