/*
 * Keeps the element tree: a parent owns its children and components, and children point back at
 * their parent. The world is read from the root alone, so look-ups climb there first. Additions to
 * a live tree are announced to that world, and destruction is queued with it, not done on the
 * spot.
 */
#include "Engine/Core/Element.h"

#include <algorithm>

#include "Engine/Scene/World.h"

namespace engine {

Element::Element(std::string name) : m_name(std::move(name)) {}

Element::~Element() {
  // Children first, then components, so that a component's destructor still finds its element.
  m_children.clear();
  m_components.clear();
}

Element& Element::AddChild(std::string childName) { return AdoptChild(std::make_unique<Element>(std::move(childName))); }

Element& Element::AdoptChild(std::unique_ptr<Element> child) {
  child->m_parent = this;
  // Only a root's world pointer counts; a former root must not keep its own.
  child->m_world = nullptr;
  Element& ref = *child;
  m_children.push_back(std::move(child));
  // A subtree that joins a live tree wakes like a freshly attached root.
  if (World* live = world()) live->SubtreeAdded(ref);
  return ref;
}

std::unique_ptr<Element> Element::DetachFromParent() {
  if (m_parent == nullptr) return nullptr;
  auto& siblings = m_parent->m_children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
  std::unique_ptr<Element> self = std::move(*it);
  // Ownership has moved to self by now, so erasing the empty slot does not delete this element.
  siblings.erase(it);
  m_parent = nullptr;
  return self;
}

// localPosition stays as it is, so the element shifts on screen when the new parent sits
// elsewhere.
void Element::SetParent(Element& newParent) {
  if (m_parent == &newParent) return;
  auto self = DetachFromParent();
  if (!self) return;  // a root cannot be moved this way; the world owns it
  self->m_parent = &newParent;
  newParent.m_children.push_back(std::move(self));
}

// Skipping children marked for destruction lets a replacement of the same name be found at once.
Element* Element::FindChild(std::string_view childName) const {
  for (const auto& child : m_children) {
    if (child->m_name == childName && !child->m_destroyRequested) return child.get();
  }
  return nullptr;
}

// Takes one name per round: "a/b" finds child a, then b below it. An empty path gives the element
// itself, a missing step null.
Element* Element::Find(std::string_view relativePath) const {
  const Element* current = this;
  while (!relativePath.empty() && current != nullptr) {
    const auto slash = relativePath.find('/');
    current = current->FindChild(relativePath.substr(0, slash));
    relativePath = slash == std::string_view::npos ? std::string_view() : relativePath.substr(slash + 1);
  }
  return const_cast<Element*>(current);
}

std::string Element::Path() const {
  return m_parent == nullptr ? m_name : m_parent->Path() + "/" + m_name;
}

Element& Element::Root() { return m_parent == nullptr ? *this : m_parent->Root(); }

bool Element::activeInHierarchy() const {
  for (const Element* element = this; element != nullptr; element = element->m_parent) {
    if (!element->m_active) return false;
  }
  return true;
}

void Element::SetActive(bool active) { m_active = active; }

// The flag keeps a second call from queueing the element twice.
void Element::Destroy() {
  if (m_destroyRequested) return;
  m_destroyRequested = true;
  if (World* live = world()) live->QueueDestroy(*this);
}

World* Element::world() const {
  const Element* root = this;
  while (root->m_parent != nullptr) root = root->m_parent;
  return root->m_world;
}

Vec2 Element::WorldPosition() const {
  return m_parent == nullptr ? localPosition : m_parent->WorldPosition() + localPosition;
}

Rect Element::WorldRect() const {
  const Vec2 at = WorldPosition();
  // With position (10, 20), size (100, 40) and pivot (0.5, 0.5), the rectangle starts at (-40, 0).
  return Rect{at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
}

void Element::AttachComponent(std::unique_ptr<Component> component) {
  component->m_element = this;
  Component& ref = *component;
  m_components.push_back(std::move(component));
  if (World* live = world()) live->ComponentAdded(*this, ref);
}

}  // namespace engine
