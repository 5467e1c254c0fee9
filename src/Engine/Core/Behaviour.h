#pragma once
// A component with a life: Awake when it enters the world, Start before its first Update,
// Update each frame while shown, OnDestroy when it goes. It owns its step-wise tasks and its
// repeating timed calls; both end with it.
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Tasks/Task.h"

namespace engine {

// Names a task started on a behaviour, so that it can be stopped again.
class TaskHandle {
 public:
  TaskHandle() = default;
  bool valid() const { return m_id != 0; }
  friend bool operator==(TaskHandle, TaskHandle) = default;

 private:
  friend class Behaviour;
  explicit TaskHandle(unsigned long id) : m_id(id) {}
  unsigned long m_id = 0;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled = true;
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}

  // Runs the task's first step at once, then one step per frame until it ends.
  TaskHandle StartCoroutine(Task task);
  void StopCoroutine(TaskHandle handle);
  void StopAllCoroutines();
  bool IsRunning(TaskHandle handle) const;

  // Calls `action` after `delaySeconds`, then every `intervalSeconds` of engine time.
  void InvokeRepeating(std::function<void()> action, double delaySeconds, double intervalSeconds);
  void CancelInvoke();
  // The earliest engine time at which one of its tasks or repeating calls is due (see
  // Task::WakeAt); +infinity when it has none.
  double WakeAt() const;

  bool awoken() const { return m_awoken; }
  bool started() const { return m_started; }

 private:
  friend class World;
  struct RunningTask {
    unsigned long id;
    Task task;
    bool stopped = false;
  };
  struct Repeat {
    std::function<void()> action;
    double due;
    double interval;
  };
  // Steps every running task once; drops the finished and the stopped.
  void StepTasks();
  void RunDueRepeats(double now);

  std::vector<std::unique_ptr<RunningTask>> m_tasks;
  std::vector<Repeat> m_repeats;
  unsigned long m_nextTaskId = 1;
  int m_stepping = 0;  // >0 while this behaviour's tasks are being stepped
  bool m_awoken = false;
  bool m_started = false;
  bool m_destroyed = false;
};

}  // namespace engine
