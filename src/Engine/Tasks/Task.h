#pragma once
// Step-wise tasks: C++20 coroutines that run across frames. A task belongs to a behaviour
// (Behaviour::StartCoroutine) and is resumed at most once per frame, when the condition it
// waits on holds:
//
//   Task Loading::Sequence() {
//     co_await WaitWhile([this] { return Game().pandora().m_status != 0; });
//     co_await WaitSeconds(2);
//     co_await OtherStep();   // runs the other task to its end, then goes on
//   }
#include <coroutine>
#include <exception>
#include <functional>
#include <limits>
#include <utility>

namespace engine {

class Task {
 public:
  struct promise_type {
    // What the task waits on; empty means it may go on at its next step.
    std::function<bool()> ready;
    // A wait on time alone ends then (engine seconds); other waits are checked every frame.
    double wakeAt = -1;
    // The task this one runs as a step, whose wait is this one's.
    const Task* awaited = nullptr;
    std::exception_ptr error;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool valid() const { return static_cast<bool>(m_handle); }
  bool done() const { return !m_handle || m_handle.done(); }

  // Resumes the task if what it waits on holds; gives whether it has finished.
  // An exception escaping the task is thrown again here.
  bool Step() {
    if (done()) return true;
    auto& promise = m_handle.promise();
    if (promise.ready && !promise.ready()) return false;
    promise.ready = nullptr;
    promise.wakeAt = -1;
    promise.awaited = nullptr;
    m_handle.resume();
    if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
    return m_handle.done();
  }

  // The engine time at which the task can go on next: the end of a wait on time alone;
  // -infinity for a wait on a condition, which is checked every frame; +infinity when done.
  double WakeAt() const;

  // Awaiting a task runs it as a step of the awaiting one: its first step at once, then one
  // step per frame until it ends.
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  explicit Task(Handle handle) : m_handle(handle) {}
  void Reset() {
    if (m_handle) m_handle.destroy();
    m_handle = {};
  }
  Handle m_handle;
};

struct Task::Awaiter {
  Task child;
  std::exception_ptr error;
  bool await_ready() { return child.Step(); }
  void await_suspend(Handle parent) {
    parent.promise().awaited = &child;
    parent.promise().ready = [this] {
      // The awaited task's failure is the awaiting task's: it is thrown again at its co_await,
      // where the awaiting task may catch it, rather than past it from the readiness check.
      try {
        return child.Step();
      } catch (...) {
        error = std::current_exception();
        return true;
      }
    };
  }
  void await_resume() {
    if (error) std::rethrow_exception(std::exchange(error, nullptr));
  }
};

inline Task::Awaiter Task::operator co_await() && { return Awaiter{std::move(*this)}; }

// Waits for the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle task) const;
  void await_resume() const noexcept {}
};

// Waits until `seconds` of engine time have passed (virtual time in headless runs).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle task) const;
  void await_resume() const noexcept {}
};

// Waits, checking once per frame, until the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle task) const { task.promise().ready = condition; }
  void await_resume() const noexcept {}
};

// Waits, checking once per frame, while the condition holds.
struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle task) const {
    task.promise().ready = [condition = condition] { return !condition(); };
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
