#include "Engine/Core/Behaviour.h"

#include <algorithm>
#include <limits>

#include "Engine/Core/Element.h"
#include "Engine/Time/Time.h"

namespace engine {
namespace {

// Marks a pass over a behaviour's tasks, ended even when a task's failure escapes the pass, so
// that stopped and finished tasks are still released afterwards.
class SteppingScope {
 public:
  explicit SteppingScope(int& depth) : m_depth(depth) { ++m_depth; }
  SteppingScope(const SteppingScope&) = delete;
  SteppingScope& operator=(const SteppingScope&) = delete;
  ~SteppingScope() { --m_depth; }

 private:
  int& m_depth;
};

}  // namespace

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const {
  return enabled && element() != nullptr && element()->activeInHierarchy();
}

TaskHandle Behaviour::StartCoroutine(Task task) {
  if (!task.valid()) return {};
  const unsigned long id = m_nextTaskId++;
  m_tasks.push_back(std::make_unique<RunningTask>(RunningTask{id, std::move(task)}));
  RunningTask* running = m_tasks.back().get();
  // The first step runs now, as the caller expects the task to have begun when this returns.
  {
    const SteppingScope stepping(m_stepping);
    running->task.Step();
  }
  return TaskHandle(id);
}

void Behaviour::StopCoroutine(TaskHandle handle) {
  for (auto& running : m_tasks) {
    if (running->id == handle.m_id) running->stopped = true;
  }
  // A task may stop itself while it runs: its frame is freed after its step has returned.
  if (m_stepping == 0) {
    std::erase_if(m_tasks, [](const auto& running) { return running->stopped; });
  }
}

void Behaviour::StopAllCoroutines() {
  for (auto& running : m_tasks) running->stopped = true;
  if (m_stepping == 0) m_tasks.clear();
}

bool Behaviour::IsRunning(TaskHandle handle) const {
  return std::any_of(m_tasks.begin(), m_tasks.end(), [&](const auto& running) {
    return running->id == handle.m_id && !running->stopped && !running->task.done();
  });
}

void Behaviour::StepTasks() {
  {
    const SteppingScope stepping(m_stepping);
    // Tasks started during this pass wait for the next frame; index loop because steps may add.
    const std::size_t count = m_tasks.size();
    for (std::size_t i = 0; i < count && !m_destroyed; ++i) {
      RunningTask& running = *m_tasks[i];
      if (!running.stopped) running.task.Step();
    }
  }
  if (m_stepping == 0) {
    std::erase_if(m_tasks, [](const auto& running) { return running->stopped || running->task.done(); });
  }
}

void Behaviour::InvokeRepeating(std::function<void()> action, double delaySeconds, double intervalSeconds) {
  m_repeats.push_back(Repeat{std::move(action), Time::time() + delaySeconds, intervalSeconds});
}

void Behaviour::CancelInvoke() { m_repeats.clear(); }

double Behaviour::WakeAt() const {
  double earliest = std::numeric_limits<double>::infinity();
  for (const auto& running : m_tasks) {
    if (!running->stopped) earliest = std::min(earliest, running->task.WakeAt());
  }
  for (const auto& repeat : m_repeats) earliest = std::min(earliest, repeat.due);
  return earliest;
}

void Behaviour::RunDueRepeats(double now) {
  // A long frame catches up on every call it covered, so a one-second tick never loses time.
  for (std::size_t i = 0; i < m_repeats.size(); ++i) {
    while (i < m_repeats.size() && m_repeats[i].due <= now && !m_destroyed) {
      auto action = m_repeats[i].action;  // the action may cancel the repeats it belongs to
      m_repeats[i].due += m_repeats[i].interval > 0 ? m_repeats[i].interval : 1e300;
      action();
    }
  }
}

}  // namespace engine
