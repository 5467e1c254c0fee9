#pragma once
// A list of actions run when something happens (a click, a changed value). Actions added while
// the event runs wait for its next run; each action runs on a copy, so an action may clear
// the list it belongs to.
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Action = std::function<void(Args...)>;
  void AddListener(Action action) { m_actions.push_back(std::move(action)); }
  void RemoveAllListeners() { m_actions.clear(); }
  std::size_t size() const { return m_actions.size(); }
  void Invoke(Args... args) const {
    const auto actions = m_actions;
    for (const auto& action : actions) {
      if (action) action(args...);
    }
  }

 private:
  std::vector<Action> m_actions;
};

}  // namespace engine
