#pragma once
// Keeps a server's title configuration in step with the stored one: every `interval` it compares
// the stored title revision (bumped by every import) with the loaded one and reloads when they
// differ, so every server on one database takes a new title within that time. A reload that fails
// keeps the configuration in use and is logged, once until the check works again.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Storage/DbPool.h"

namespace server {

class TitleWatcher {
 public:
  TitleWatcher(TitleConfigHolder& holder, DbPool& pool, std::chrono::milliseconds interval);
  ~TitleWatcher();
  TitleWatcher(const TitleWatcher&) = delete;
  TitleWatcher& operator=(const TitleWatcher&) = delete;

  void Start();
  // Waits for a check under way to end.
  void Stop();

 private:
  void Run();
  void Check();

  TitleConfigHolder& m_holder;
  DbPool& m_pool;
  std::chrono::milliseconds m_interval;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stopping = false;
  std::string m_problem;  // the last failure logged
  std::thread m_thread;
};

}  // namespace server
