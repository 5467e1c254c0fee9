#include "Server/Seed/TitleWatcher.h"

#include "Server/Log.h"

namespace server {

TitleWatcher::TitleWatcher(TitleConfigHolder& holder, DbPool& pool, std::chrono::milliseconds interval)
    : m_holder(holder), m_pool(pool), m_thread(interval, [this] { Check(); }) {}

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
