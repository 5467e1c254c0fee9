#include "Engine/Scene/World.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

bool PathEndsWith(const std::string& full, std::string_view suffix) {
  if (suffix.size() > full.size()) return false;
  if (full.compare(full.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  // The suffix must start at a name boundary: "btnOk" matches "a/btnOk", not "a/xbtnOk".
  return full.size() == suffix.size() || full[full.size() - suffix.size() - 1] == '/';
}

void Visit(Element& element, const std::function<void(Element&)>& visit) {
  if (element.destroyRequested()) return;
  visit(element);
  for (const auto& child : element.children()) Visit(*child, visit);
}

}  // namespace

World::~World() { DestroyAll(); }

void World::DestroyAll() {
  // Behaviours are told first, while every element still exists. An OnDestroy may bring up a
  // new root (a manager reached for the first time), which goes too: passes repeat until no
  // root is added (retiring a behaviour twice does nothing).
  std::size_t seen = 0;
  while (seen != m_roots.size()) {
    seen = m_roots.size();
    std::vector<Element*> roots;
    for (const auto& root : m_roots) roots.push_back(root.get());
    for (Element* root : roots) Retire(*root);
  }
  m_behaviours.clear();
  m_haveRetired = false;
  m_roots.clear();
}

Element& World::AttachRoot(std::unique_ptr<Element> root) {
  root->m_world = this;
  Element& ref = *root;
  // Roots are drawn and hit in order, so a screen goes below everything that survives screen
  // changes: a popup kept alive across screens stays on top of the screen that shows it.
  if (ref.dontDestroyOnLoad()) {
    m_roots.push_back(std::move(root));
  } else {
    m_roots.insert(m_roots.begin(), std::move(root));
  }
  Wake(ref);
  return ref;
}

void World::Wake(Element& element) {
  // Index loop: an Awake may add components to its own element.
  for (std::size_t i = 0; i < element.components().size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(element.components()[i].get());
    if (behaviour != nullptr && !behaviour->m_awoken) {
      behaviour->m_awoken = true;
      m_behaviours.push_back(behaviour);
      behaviour->Awake();
    }
  }
  // A snapshot: an Awake may add children or move its element out (to survive screen changes).
  std::vector<Element*> children;
  for (const auto& child : element.children()) children.push_back(child.get());
  for (Element* child : children) Wake(*child);
}

void World::ComponentAdded(Element& element, Component& component) {
  auto* behaviour = dynamic_cast<Behaviour*>(&component);
  if (behaviour == nullptr || behaviour->m_awoken) return;
  (void)element;
  behaviour->m_awoken = true;
  m_behaviours.push_back(behaviour);
  behaviour->Awake();
}

void World::DontDestroyOnLoad(Element& element) {
  element.MarkDontDestroyOnLoad();
  if (element.parent() == nullptr) return;
  auto detached = element.DetachFromParent();
  detached->m_world = this;
  m_roots.push_back(std::move(detached));
}

void World::ForEachElement(const std::function<void(Element&)>& visit) const {
  for (const auto& root : m_roots) Visit(*root, visit);
}

std::vector<Element*> World::FindAll(std::string_view path) const {
  std::vector<Element*> found;
  if (path.empty()) return found;
  ForEachElement([&](Element& element) {
    if (PathEndsWith(element.Path(), path)) found.push_back(&element);
  });
  return found;
}

Element* World::Find(std::string_view path) const {
  auto found = FindAll(path);
  // A full path names its element even when it also ends a longer path.
  if (std::any_of(found.begin(), found.end(), [path](Element* element) { return element->Path() == path; })) {
    std::erase_if(found, [path](Element* element) { return element->Path() != path; });
  }
  if (found.size() == 1) return found.front();
  std::erase_if(found, [](Element* element) { return !element->activeInHierarchy(); });
  return found.size() == 1 ? found.front() : nullptr;
}

template <class F>
void World::ForEachBehaviour(F&& visit) {
  // Behaviours woken during this pass are left for the next frame.
  const std::size_t count = m_behaviours.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = m_behaviours[i];
    if (behaviour != nullptr && !behaviour->m_destroyed) visit(*behaviour);
  }
}

void World::StartAndUpdate() {
  ForEachBehaviour([](Behaviour& behaviour) {
    if (!behaviour.isActiveAndEnabled()) return;
    if (!behaviour.m_started) {
      behaviour.m_started = true;
      behaviour.Start();
    }
  });
  ForEachBehaviour([](Behaviour& behaviour) {
    if (behaviour.m_started && behaviour.isActiveAndEnabled()) behaviour.Update();
  });
}

void World::StepTasks() {
  ForEachBehaviour([](Behaviour& behaviour) { behaviour.StepTasks(); });
}

void World::RunRepeats(double now) {
  ForEachBehaviour([now](Behaviour& behaviour) { behaviour.RunDueRepeats(now); });
}

double World::WakeAt() const {
  double earliest = std::numeric_limits<double>::infinity();
  for (const Behaviour* behaviour : m_behaviours) {
    if (behaviour == nullptr || behaviour->m_destroyed) continue;
    if (!behaviour->m_started && behaviour->isActiveAndEnabled()) return -std::numeric_limits<double>::infinity();
    earliest = std::min(earliest, behaviour->WakeAt());
  }
  return earliest;
}

void World::BroadcastPause(bool paused) {
  ForEachBehaviour([paused](Behaviour& behaviour) { behaviour.OnApplicationPause(paused); });
}

void World::BroadcastFocus(bool focused) {
  ForEachBehaviour([focused](Behaviour& behaviour) { behaviour.OnApplicationFocus(focused); });
}

void World::BroadcastQuit() {
  ForEachBehaviour([](Behaviour& behaviour) { behaviour.OnApplicationQuit(); });
}

void World::QueueDestroy(Element& element) { m_destroyQueue.emplace_back(&element); }

void World::Retire(Element& element) {
  // Index loops: an OnDestroy may add children or components to the element that goes.
  for (std::size_t i = 0; i < element.children().size(); ++i) Retire(*element.children()[i]);
  for (std::size_t i = 0; i < element.components().size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(element.components()[i].get());
    if (behaviour == nullptr || behaviour->m_destroyed) continue;
    behaviour->m_destroyed = true;
    behaviour->StopAllCoroutines();
    behaviour->CancelInvoke();
    if (behaviour->m_awoken) behaviour->OnDestroy();
    m_haveRetired = true;
  }
}

void World::FlushDestroyed() {
  // Deleting happens here, after every step of the frame has run, so no step ever holds a
  // pointer into a tree that vanished under it.
  auto queue = std::move(m_destroyQueue);
  m_destroyQueue.clear();
  for (auto& ref : queue) {
    if (Element* element = ref.get()) Retire(*element);
  }
  CompactBehaviours();
  for (auto& ref : queue) {
    Element* element = ref.get();
    if (element == nullptr) continue;
    if (element->parent() != nullptr) {
      element->DetachFromParent();  // the returned owner deletes the subtree
    } else {
      std::erase_if(m_roots, [element](const auto& root) { return root.get() == element; });
    }
  }
}

std::vector<Element*> World::ScreenRoots() const {
  std::vector<Element*> roots;
  for (const auto& root : m_roots) {
    if (!root->dontDestroyOnLoad()) roots.push_back(root.get());
  }
  return roots;
}

void World::RemoveRoots(const std::vector<Element*>& leaving) {
  // The roots that go are chosen first: an OnDestroy may attach new roots, which were never
  // retired and so must not be deleted here.
  for (Element* root : leaving) Retire(*root);
  CompactBehaviours();
  std::erase_if(m_roots, [&leaving](const auto& root) {
    return std::find(leaving.begin(), leaving.end(), root.get()) != leaving.end();
  });
}

void World::CompactBehaviours() {
  // Before any retired behaviour is deleted, so that no dangling pointer stays behind.
  if (!m_haveRetired) return;
  std::erase_if(m_behaviours, [](Behaviour* behaviour) { return behaviour->m_destroyed; });
  m_haveRetired = false;
}

}  // namespace engine
