#pragma once
// A named node of the user interface: a rectangle on the canvas, shown or hidden, with child
// elements and components. Elements are found by name path ("Home/btnCampaign").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Geometry.h"
#include "Engine/Core/Ref.h"

namespace engine {

class World;

class Element {
 public:
  explicit Element(std::string name);
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  ~Element();

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const LifeToken& Life() const { return m_life; }

  // --- tree ---
  Element* parent() const { return m_parent; }
  Element& AddChild(std::string name);
  Element& AdoptChild(std::unique_ptr<Element> child);
  std::unique_ptr<Element> DetachFromParent();
  // Moves this element under `newParent`, keeping its local layout values.
  void SetParent(Element& newParent);
  const std::vector<std::unique_ptr<Element>>& children() const { return m_children; }
  Element* FindChild(std::string_view childName) const;
  // A descendant by relative path ("panel/btnOk").
  Element* Find(std::string_view relativePath) const;
  // The full name path from the root ("Home/panel/btnOk").
  std::string Path() const;
  Element& Root();

  // --- state ---
  bool activeSelf() const { return m_active; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool dontDestroyOnLoad() const { return m_dontDestroyOnLoad; }
  void MarkDontDestroyOnLoad() { m_dontDestroyOnLoad = true; }
  // Deferred: the element and its subtree go at the end of the current frame.
  void Destroy();
  bool destroyRequested() const { return m_destroyRequested; }
  World* world() const;

  // --- geometry (local values; see Geometry.h) ---
  Vec2 localPosition;
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 WorldPosition() const;
  Rect WorldRect() const;

  // --- components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
  }
  // Takes a component made (and prepared) by the caller: it wakes only once it is attached,
  // so what it needs can be handed to it before its Awake.
  template <class T>
  T& AdoptComponent(std::unique_ptr<T> component) {
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& component : m_components) {
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* own = GetComponent<T>()) return own;
    for (const auto& child : m_children) {
      if (auto* found = child->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

 private:
  friend class World;
  void AttachComponent(std::unique_ptr<Component> component);

  std::string m_name;
  Element* m_parent = nullptr;
  World* m_world = nullptr;  // set on roots attached to the world
  std::vector<std::unique_ptr<Element>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
  bool m_active = true;
  bool m_dontDestroyOnLoad = false;
  bool m_destroyRequested = false;
  LifeToken m_life;
};

}  // namespace engine
