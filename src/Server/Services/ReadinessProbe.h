#pragma once
// Whether the service can do its work, for /ready: on a thread of its own, once a second, it
// runs a trivial statement on a connection of its own (bounded by the database timeouts) and,
// where the database is a local file, checks the free space of its disk. A probe that has had no
// answer for an interval (at least a second) already says "not ready", without waiting for the
// statement timeout. The route reads the
// last finding and never waits for the database itself; /health, the liveness check, looks at
// nothing but the process.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Server/Storage/Database.h"

namespace server {

class ReadinessProbe {
 public:
  struct Finding {
    bool ready = true;
    std::string reason;  // why not, for the operator
  };

  ReadinessProbe(std::shared_ptr<Database> database, std::chrono::milliseconds interval, std::uint64_t minFreeBytes);
  ~ReadinessProbe();
  ReadinessProbe(const ReadinessProbe&) = delete;
  ReadinessProbe& operator=(const ReadinessProbe&) = delete;

  // Probes once, then every interval until Stop.
  void Start();
  void Stop();
  Finding finding() const;

 private:
  Finding Probe();
  void Loop();

  std::shared_ptr<Database> m_database;
  std::chrono::milliseconds m_interval;
  std::uint64_t m_minFreeBytes;
  std::unique_ptr<DbConnection> m_connection;  // the probe thread's only
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  Finding m_finding;
  std::optional<std::chrono::steady_clock::time_point> m_probingSince;  // while a probe runs
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace server
