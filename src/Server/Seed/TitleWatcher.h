#pragma once
// Keeps a server's title configuration in step with the stored one: every `interval` it compares
// the stored title revision (bumped by every import) with the loaded one and reloads when they
// differ, so every server on one database takes a new title within that time. A reload that fails
// keeps the configuration in use and is logged, once until the check works again.
#include <chrono>
#include <string>

#include "Server/PeriodicThread.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Storage/DbPool.h"

namespace server {

class TitleWatcher {
 public:
  TitleWatcher(TitleConfigHolder& holder, DbPool& pool, std::chrono::milliseconds interval);

  void Start() { m_thread.Start(); }
  // Waits for a check under way to end.
  void Stop() { m_thread.Stop(); }

 private:
  void Check();

  TitleConfigHolder& m_holder;
  DbPool& m_pool;
  std::string m_problem;  // the last failure logged
  PeriodicThread m_thread;  // last: stopped before the rest goes
};

}  // namespace server
