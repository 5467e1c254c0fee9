#include "Engine/Tasks/Task.h"

#include "Engine/Time/Time.h"

namespace engine {

void NextFrame::await_suspend(Task::Handle task) const {
  const auto frame = Time::frameCount();
  task.promise().ready = [frame] { return Time::frameCount() > frame; };
}

void WaitSeconds::await_suspend(Task::Handle task) const {
  const double until = Time::time() + seconds;
  task.promise().ready = [until] { return Time::time() >= until; };
}

}  // namespace engine
