/*
 * Runs a background thread that sleeps for the interval, asks the holder to reload if the stored
 * title has changed, and logs the outcome; Stop cuts the sleep short and joins the thread.
 */
#include "Server/Seed/TitleWatcher.h"

#include "Server/Log.h"

namespace server {

TitleWatcher::TitleWatcher(TitleConfigHolder& holder, DbPool& pool, std::chrono::milliseconds interval)
    : m_holder(holder), m_pool(pool), m_interval(interval) {}

TitleWatcher::~TitleWatcher() { Stop(); }

void TitleWatcher::Start() {
  if (m_thread.joinable()) return;
  m_stopping = false;
  m_thread = std::thread([this] { Run(); });
}

void TitleWatcher::Stop() {
  {
    // Set under the mutex, so the flag cannot change between the waiter's test and its sleep,
    // which would lose the wake-up.
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void TitleWatcher::Run() {
  std::unique_lock lock(m_mutex);
  while (!m_wake.wait_for(lock, m_interval, [this] { return m_stopping; })) {
    // Released during the check, so Stop can set the flag while the database is being asked.
    lock.unlock();
    Check();
    lock.lock();
  }
}

void TitleWatcher::Check() {
  auto reloaded = m_holder.ReloadIfChanged(m_pool);
  if (!reloaded) {
    // Said once, not every interval while the database is down.
    if (reloaded.error().message != m_problem) Log().error("title check failed: {}", reloaded.error().message);
    m_problem = reloaded.error().message;
    return;
  }
  if (!m_problem.empty()) Log().info("the title check works again");
  m_problem.clear();
  if (reloaded.value()) Log().info("reloaded the title configuration (revision {})", m_holder.revision());
}

}  // namespace server
