#pragma once
// A few threads of their own with a bounded queue, for work too costly to share the request
// workers with (password hashing: argon2id takes tens of megabytes and most of a core per check).
// Work beyond the queue is refused at once rather than waited for, so a flood of such requests
// cannot take the memory, the CPU or the workers every other request needs.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace server {

class BoundedPool {
 public:
  // `queueLimit` jobs may wait while all `threads` are busy.
  BoundedPool(std::size_t threads, std::size_t queueLimit);
  // Runs what is queued, then joins the threads.
  ~BoundedPool();
  BoundedPool(const BoundedPool&) = delete;
  BoundedPool& operator=(const BoundedPool&) = delete;

  // The job's future, or nothing when the queue is full.
  template <class T>
  std::optional<std::future<T>> TrySubmit(std::function<T()> job) {
    auto task = std::make_shared<std::packaged_task<T()>>(std::move(job));
    std::future<T> result = task->get_future();
    if (!TryPost([task] { (*task)(); })) return std::nullopt;
    return result;
  }

 private:
  bool TryPost(std::function<void()> job);
  void Work();

  const std::size_t m_queueLimit;
  std::mutex m_mutex;
  std::condition_variable m_ready;
  std::deque<std::function<void()>> m_queue;
  std::size_t m_idle = 0;
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

}  // namespace server
