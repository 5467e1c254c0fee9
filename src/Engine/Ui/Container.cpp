#include "Engine/Ui/Container.h"

#include <algorithm>
#include <utility>

#include "Engine/Scene/World.h"

namespace engine {
namespace {

// Every container that exists, so that a frame's pass visits them without walking the tree.
std::vector<Container*>& Existing() {
  static std::vector<Container*> containers;
  return containers;
}

int Depth(const Element& element) {
  int depth = 0;
  for (const Element* at = element.parent(); at != nullptr; at = at->parent()) ++depth;
  return depth;
}

// A child given another size keeps its look: what it holds is scaled with it.
void ScaleContents(Element& element, Vec2 factor) {
  for (const auto& child : element.children()) {
    child->localPosition = {child->localPosition.x * factor.x, child->localPosition.y * factor.y};
    child->size = {child->size.x * factor.x, child->size.y * factor.y};
    ScaleContents(*child, factor);
  }
}

void Resize(Element& element, Vec2 size) {
  if (element.size == size) return;
  if (element.size.x > 0 && element.size.y > 0) {
    ScaleContents(element, {size.x / element.size.x, size.y / element.size.y});
  }
  element.size = size;
}

// The centre of an element's rectangle, seen from its pivot.
Vec2 CentreFromPivot(const Element& element) {
  return {(0.5f - element.pivot.x) * element.size.x, (0.5f - element.pivot.y) * element.size.y};
}

void ArrangeFrom(Element& element) {
  if (element.destroyRequested()) return;
  if (auto* container = element.GetComponent<Container>()) container->Arrange();
  for (const auto& child : element.children()) ArrangeFrom(*child);
}

}  // namespace

Container::Container() { Existing().push_back(this); }

Container::~Container() { std::erase(Existing(), this); }

ScrollList* Container::ListOfContent() const {
  Element* parent = element()->parent();
  ScrollList* list = parent != nullptr ? parent->GetComponent<ScrollList>() : nullptr;
  return list != nullptr && list->content() == element() ? list : nullptr;
}

Room Container::RoomFor(ScrollList* list) {
  Element& self = *element();
  if (list == nullptr) return Room{{self.size.x - 2 * padding, self.size.y - 2 * padding}, std::nullopt};
  // Across a scroll list the content is as wide (or as tall) as the list; along it, its length
  // follows its children.
  const Vec2 frame = list->element()->size;
  if (list->axis == ScrollAxis::Vertical) {
    self.size.x = frame.x;
    return Room{{frame.x - 2 * padding, 0}, ScrollAxis::Vertical};
  }
  self.size.y = frame.y;
  return Room{{0, frame.y - 2 * padding}, ScrollAxis::Horizontal};
}

bool Container::AsArranged(const Room& room) const {
  if (room != m_room) return false;
  std::size_t k = 0;
  for (const auto& child : element()->children()) {
    if (!child->activeSelf() || child->destroyRequested()) continue;
    if (k == m_arranged.size() || m_arranged[k].child != child.get() || m_arranged[k].size != child->size) return false;
    ++k;
  }
  return k == m_arranged.size();
}

void Container::Arrange() {
  ScrollList* list = ListOfContent();
  const Room room = RoomFor(list);
  if (!AsArranged(room)) Rearrange(room, list);
  // Also when only the list changed: its content stays anchored at its start, the offset inside.
  if (list != nullptr) list->ScrollTo(list->offset());
}

void Container::Rearrange(const Room& room, ScrollList* list) {
  Element& self = *element();
  std::vector<Element*> shown;
  std::vector<Vec2> sizes;
  for (const auto& child : self.children()) {
    if (!child->activeSelf() || child->destroyRequested()) continue;
    shown.push_back(child.get());
    sizes.push_back(child->size);
  }
  const Arrangement plan = Plan(sizes, room);
  m_room = room;
  if (list != nullptr) {
    const bool vertical = list->axis == ScrollAxis::Vertical;
    (vertical ? self.size.y : self.size.x) = (vertical ? plan.block.y : plan.block.x) + 2 * padding;
  }
  Place(shown, plan);
  m_arranged.clear();
  for (Element* child : shown) m_arranged.push_back({child, child->size});
}

void Container::Place(const std::vector<Element*>& shown, const Arrangement& arrangement) {
  const Vec2 centre = CentreFromPivot(*element());
  for (std::size_t i = 0; i < shown.size() && i < arrangement.placements.size(); ++i) {
    Element& child = *shown[i];
    const Placement& place = arrangement.placements[i];
    Resize(child, place.size);
    child.localPosition = {centre.x + place.centre.x + (child.pivot.x - 0.5f) * place.size.x,
                           centre.y + place.centre.y + (child.pivot.y - 0.5f) * place.size.y};
  }
}

void Container::ArrangeAll(const World& world) {
  // Each with its depth, measured once rather than at every comparison of the sort.
  std::vector<std::pair<int, Container*>> live;
  for (Container* container : Existing()) {
    const Element* at = container->element();
    const bool shown = at != nullptr && at->world() == &world && at->activeInHierarchy() && !at->destroyRequested();
    if (shown) live.emplace_back(Depth(*at), container);
  }
  // Parents first: a container that sizes a child does so before the child arranges its own.
  std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : live) entry.second->Arrange();
}

void Container::ArrangeTree(Element& root) { ArrangeFrom(root); }

}  // namespace engine
