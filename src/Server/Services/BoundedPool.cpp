/*
 * Each thread runs Work, taking jobs from one queue. The mutex guards the queue, the idle count
 * and the stop flag together, so TryPost decides on figures that agree.
 */
#include "Server/Services/BoundedPool.h"

#include <algorithm>

namespace server {

BoundedPool::BoundedPool(std::size_t threads, std::size_t queueLimit) : m_queueLimit(queueLimit) {
  for (std::size_t i = 0; i < std::max<std::size_t>(1, threads); ++i) m_threads.emplace_back([this] { Work(); });
}

BoundedPool::~BoundedPool() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_ready.notify_all();
  for (std::thread& thread : m_threads) thread.join();
}

bool BoundedPool::TryPost(std::function<void()> job) {
  {
    // With 2 idle threads and a queue limit of 4, up to 6 jobs may be queued.
    const std::lock_guard lock(m_mutex);
    // Idle threads take a job each straight away; only the rest wait in the queue.
    if (m_stopping || m_queue.size() >= m_queueLimit + m_idle) return false;
    m_queue.push_back(std::move(job));
  }
  m_ready.notify_one();
  return true;
}

void BoundedPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(m_mutex);
      ++m_idle;
      m_ready.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      --m_idle;
      // The wait ends on a job or on stopping, so an empty queue here means stopping with nothing
      // left to run.
      if (m_queue.empty()) return;
      job = std::move(m_queue.front());
      m_queue.pop_front();
    }
    job();
  }
}

}  // namespace server
