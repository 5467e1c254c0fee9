#pragma once
// Everything that is alive: the current screen's element tree and the elements that survive
// screen changes. Runs the behaviours' lifecycle and defers deletions to the end of a frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Element.h"

namespace engine {

class World {
 public:
  World() = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // Puts a tree into the world: its behaviours wake (Awake), parents before children. A screen
  // goes below the survivors (first in draw order), a survivor on top.
  Element& AttachRoot(std::unique_ptr<Element> root);
  const std::vector<std::unique_ptr<Element>>& roots() const { return m_roots; }
  // Makes an element a root that survives screen changes.
  void DontDestroyOnLoad(Element& element);

  // An element by full name path, or by a suffix of it that is unique among the live
  // elements (shown ones win over hidden ones when a suffix names several).
  Element* Find(std::string_view path) const;
  // Every live element whose path ends with `path` (for error messages and tests).
  std::vector<Element*> FindAll(std::string_view path) const;
  void ForEachElement(const std::function<void(Element&)>& visit) const;
  // The first live component of type T, in tree order.
  template <class T>
  T* FindComponent() const {
    for (const auto& root : m_roots) {
      if (root->destroyRequested()) continue;
      if (auto* found = root->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }

  // --- the frame loop's steps, in their order ---
  void StartAndUpdate();
  void StepTasks();
  void RunRepeats(double now);
  // The earliest engine time at which a behaviour has something due: -infinity when one waits
  // to start or has a task checking a condition (see Behaviour::WakeAt).
  double WakeAt() const;
  // Deletes what was destroyed during the frame, then the screen being replaced.
  void FlushDestroyed();
  // The roots that go with the current screen: every one that does not survive screen changes.
  std::vector<Element*> ScreenRoots() const;
  // Removes these roots and everything below them (OnDestroy runs).
  void RemoveRoots(const std::vector<Element*>& leaving);
  // Removes everything, survivors included (the end of a run).
  void DestroyAll();
  // Application notifications, to every live behaviour.
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();

  // Called by Element.
  void QueueDestroy(Element& element);
  void ComponentAdded(Element& element, Component& component);
  void SubtreeAdded(Element& element) { Wake(element); }

 private:
  void Wake(Element& element);
  void Retire(Element& element);
  void CompactBehaviours();
  template <class F>
  void ForEachBehaviour(F&& visit);

  std::vector<std::unique_ptr<Element>> m_roots;
  std::vector<Behaviour*> m_behaviours;  // woken and not yet destroyed, in waking order
  std::vector<Ref<Element>> m_destroyQueue;
  bool m_haveRetired = false;
};

}  // namespace engine
