/*
 * Runs pushed jobs in order on one worker thread until Stop() sets m_stopping, which the mutex
 * guards along with m_jobs.
 */
#include "Platform/Backend/RequestQueue.h"

namespace platform {

RequestQueue::RequestQueue() : m_thread([this] { Run(); }) {}

RequestQueue::~RequestQueue() { Stop(); }

void RequestQueue::Push(std::function<void()> job) {
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) return;
    m_jobs.push_back(std::move(job));
  }
  m_signal.notify_one();
}

void RequestQueue::Stop() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    dropped.swap(m_jobs);
  }
  m_signal.notify_one();
  // A second Stop(), such as the destructor's, skips the join. A job must not call Stop(), since a
  // thread cannot join itself.
  if (m_thread.joinable()) m_thread.join();
  // `dropped` goes here, on the caller's thread: whatever the jobs held is released.
}

void RequestQueue::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(m_mutex);
      m_signal.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
      if (m_stopping) return;
      // Taken under the lock but run outside it, so a long job does not hold up Push().
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    job();
  }
}

}  // namespace platform
