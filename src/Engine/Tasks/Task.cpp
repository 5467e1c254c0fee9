/*
 * Sets on a suspended task's promise the condition that lets it resume, and works out how early
 * that can happen.
 */
#include "Engine/Tasks/Task.h"

#include <limits>

#include "Engine/Time/Time.h"

namespace engine {

void NextFrame::await_suspend(Task::Handle task) const {
  const auto frame = Time::frameCount();
  task.promise().ready = [frame] { return Time::frameCount() > frame; };
}

void WaitSeconds::await_suspend(Task::Handle task) const {
  const double until = Time::time() + seconds;
  task.promise().ready = [until] { return Time::time() >= until; };
  task.promise().wakeAt = until;
}

double Task::WakeAt() const {
  if (done()) return std::numeric_limits<double>::infinity();
  const auto& promise = m_handle.promise();
  // The parent's own wakeAt stays -1 while it awaits a child, so the innermost task gives the
  // time.
  if (promise.awaited != nullptr) return promise.awaited->WakeAt();
  if (promise.ready && promise.wakeAt >= 0) return promise.wakeAt;
  return -std::numeric_limits<double>::infinity();
}

}  // namespace engine
