#pragma once
// A list of actions run when something happens (a click, a changed value). Actions added while
// the event runs wait for its next run; each action runs on a copy, so an action may clear
// the list it belongs to. An action may live only as long as something else (a screen that
// listens to an event of the whole run): it is dropped once that is gone.
#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Action = std::function<void(Args...)>;
  void AddListener(Action action) { m_actions.push_back({std::move(action), nullptr}); }
  // `action` runs while `alive()` is true and is dropped after; the ones already gone are
  // dropped now, so a screen that listens on every visit leaves no trail.
  void AddListenerWhile(std::function<bool()> alive, Action action) {
    DropGone();
    m_actions.push_back({std::move(action), std::move(alive)});
  }
  void RemoveAllListeners() { m_actions.clear(); }
  std::size_t size() const { return m_actions.size(); }
  void Invoke(Args... args) {
    DropGone();
    const auto actions = m_actions;
    for (const auto& entry : actions) {
      if (entry.action && (!entry.alive || entry.alive())) entry.action(args...);
    }
  }

 private:
  struct Entry {
    Action action;
    std::function<bool()> alive;  // none: for the event's whole life
  };
  void DropGone() {
    std::erase_if(m_actions, [](const Entry& entry) { return entry.alive && !entry.alive(); });
  }
  std::vector<Entry> m_actions;
};

}  // namespace engine
