#pragma once
// Every server on one database notes itself in it, so an operator sees them all from any one of
// them: its id, address, host, version, start, the title revision it runs, whether it is ready
// (and why not), and its headline metrics over the last interval. The note is written at start,
// then every interval on a thread of its own, and removed at a clean stop; a server not heard
// from for three of its intervals is listed as stale (stopped without a word, or cut off from
// the database), and one not heard from for an hour is forgotten.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "Server/Clock.h"
#include "Server/Http/Metrics.h"
#include "Server/PeriodicThread.h"
#include "Server/Result.h"
#include "Server/Services/ReadinessProbe.h"
#include "Server/Storage/DbPool.h"

namespace server {

class ServerRegistry {
 public:
  struct Identity {
    std::string address;  // where clients reach it
    std::string version;
  };
  // What the note reads each time it is written.
  struct Sources {
    const Metrics& metrics;
    std::function<std::int64_t()> titleRevision;
    std::function<ReadinessProbe::Finding()> readiness;
  };
  static constexpr std::int64_t kStaleIntervals = 3;
  static constexpr std::int64_t kForgetMs = 60 * 60 * 1000;

  ServerRegistry(DbPool& pool, const Clock& clock, Identity identity, Sources sources,
                 std::chrono::milliseconds interval);
  ~ServerRegistry();
  ServerRegistry(const ServerRegistry&) = delete;
  ServerRegistry& operator=(const ServerRegistry&) = delete;

  // Writes the note now, then every interval.
  void Start();
  // Ends the thread and removes the note.
  void Stop();
  // Writes the note now (the thread's work; tests call it to go without waiting).
  Status Refresh();
  const std::string& id() const { return m_id; }

  // {servers: [{id, address, host, version, startedAt, lastSeen, secondsSinceSeen, stale,
  // titleRevision, ready, notReadyReason, headline}], storedRevision}, oldest start first.
  static Result<nlohmann::json> List(DbPool& pool, const Clock& clock);

 private:
  void Note();

  DbPool& m_pool;
  const Clock& m_clock;
  Identity m_identity;
  Sources m_sources;
  std::chrono::milliseconds m_interval;
  std::string m_id;
  std::string m_host;
  std::int64_t m_startedAtMs;
  std::mutex m_refreshMutex;  // the thread's refresh and a test's, one at a time
  Metrics::Totals m_lastTotals;
  std::chrono::steady_clock::time_point m_lastReading;
  bool m_stopped = false;  // and its note removed
  std::string m_problem;  // the last failure logged
  PeriodicThread m_thread;  // last: stopped before the rest goes
};

}  // namespace server
