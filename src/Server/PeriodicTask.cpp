/*
 * Runs the job on one thread that sleeps on a condition variable between runs.
 */
#include "Server/PeriodicTask.h"

namespace server {

void PeriodicTask::Start() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = false;
  }
  m_thread = std::thread([this] {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, m_interval, [this] { return m_stopping; })) {
      // The job runs unlocked, so Stop can set the flag meanwhile.
      lock.unlock();
      m_job();
      lock.lock();
    }
  });
}

void PeriodicTask::Stop() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace server
