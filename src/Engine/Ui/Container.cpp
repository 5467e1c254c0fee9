#include "Engine/Ui/Container.h"

#include "Engine/Scene/World.h"

namespace engine {
namespace {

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

ScrollList* Container::ListOfContent() const {
  Element* parent = element()->parent();
  ScrollList* list = parent != nullptr ? parent->GetComponent<ScrollList>() : nullptr;
  return list != nullptr && list->content() == element() ? list : nullptr;
}

void Container::Arrange() {
  Element& self = *element();
  std::vector<Element*> shown;
  std::vector<Vec2> sizes;
  for (const auto& child : self.children()) {
    if (!child->activeSelf() || child->destroyRequested()) continue;
    shown.push_back(child.get());
    sizes.push_back(child->size);
  }
  ScrollList* list = ListOfContent();
  const bool vertical = list != nullptr && list->axis == ScrollAxis::Vertical;
  // Across a scroll list the content is as wide (or as tall) as the list.
  if (list != nullptr) {
    if (vertical) self.size.x = list->element()->size.x;
    else self.size.y = list->element()->size.y;
  }
  Room room{{self.size.x - 2 * padding, self.size.y - 2 * padding}, std::nullopt};
  if (list != nullptr) room.endless = list->axis;
  const Arrangement arrangement = Plan(sizes, room);
  if (list != nullptr) {
    if (vertical) self.size.y = arrangement.block.y + 2 * padding;
    else self.size.x = arrangement.block.x + 2 * padding;
  }
  const Vec2 centre = CentreFromPivot(self);
  for (std::size_t i = 0; i < shown.size() && i < arrangement.placements.size(); ++i) {
    Element& child = *shown[i];
    const Placement& place = arrangement.placements[i];
    Resize(child, place.size);
    child.localPosition = {centre.x + place.centre.x + (child.pivot.x - 0.5f) * place.size.x,
                           centre.y + place.centre.y + (child.pivot.y - 0.5f) * place.size.y};
  }
  if (list != nullptr) list->ScrollTo(list->offset());
}

void Container::ArrangeAll(const World& world) {
  for (const auto& root : world.roots()) ArrangeFrom(*root);
}

void Container::ArrangeTree(Element& root) { ArrangeFrom(root); }

}  // namespace engine
