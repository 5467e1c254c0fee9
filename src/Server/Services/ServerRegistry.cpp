#include "Server/Services/ServerRegistry.h"

#include <unistd.h>

#include "Server/Http/MetricsHeadline.h"
#include "Server/Log.h"
#include "Server/Seed/SeedImporter.h"
#include "Server/Services/Crypto.h"
#include "Server/TimeText.h"

namespace server {

namespace {

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "unknown host";
  return std::string(name) + " (pid " + std::to_string(getpid()) + ")";
}

}  // namespace

ServerRegistry::ServerRegistry(DbPool& pool, const Clock& clock, Identity identity, Sources sources,
                               std::chrono::milliseconds interval)
    : m_pool(pool),
      m_clock(clock),
      m_identity(std::move(identity)),
      m_sources(std::move(sources)),
      m_interval(interval),
      m_id(Crypto::RandomHex(6)),
      m_host(HostName()),
      m_startedAtMs(clock.NowMs()),
      m_lastTotals(m_sources.metrics.totals()),
      m_lastReading(std::chrono::steady_clock::now()),
      m_thread(interval, [this] { Note(); }) {}

ServerRegistry::~ServerRegistry() { Stop(); }

void ServerRegistry::Start() {
  if (m_thread.running()) return;
  (void)Refresh();
  m_stopped = false;
  m_thread.Start();
}

void ServerRegistry::Stop() {
  if (m_stopped) return;
  m_stopped = true;
  m_thread.Stop();
  // A clean stop leaves no stale row behind (a rolling restart would otherwise show one per server).
  const auto dropped = m_pool.Transact(TxMode::Write, [&](DbConnection& db) { return db.Run("servers.drop", {m_id}); });
  if (!dropped) Log().warn("could not remove this server from the server list: {}", dropped.error().message);
}

void ServerRegistry::Note() {
  const Status refreshed = Refresh();
  // Said once, not every interval while the database is down.
  if (!refreshed && refreshed.error().message != m_problem) {
    Log().error("could not note this server in the server list: {}", refreshed.error().message);
  }
  if (refreshed && !m_problem.empty()) Log().info("this server is noted in the server list again");
  m_problem = refreshed ? std::string() : refreshed.error().message;
}

Status ServerRegistry::Refresh() {
  std::lock_guard refreshing(m_refreshMutex);
  const Metrics::Totals totals = m_sources.metrics.totals();
  const auto now = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(now - m_lastReading).count();
  nlohmann::json headline = MetricsHeadline::Between(m_lastTotals, totals, seconds).ToJson();
  m_lastTotals = totals;
  m_lastReading = now;
  const DbPool::Stats pool = m_pool.stats();
  headline["inFlight"] = totals.inFlight;
  headline["poolInUse"] = pool.inUse;
  headline["poolSize"] = pool.size;
  const ReadinessProbe::Finding readiness = m_sources.readiness ? m_sources.readiness() : ReadinessProbe::Finding{};
  const std::int64_t revision = m_sources.titleRevision ? m_sources.titleRevision() : -1;
  const std::int64_t nowMs = m_clock.NowMs();
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    auto put = db.Run("servers.put", {m_id, m_identity.address, m_host, m_identity.version, m_startedAtMs, nowMs,
                                      static_cast<std::int64_t>(m_interval.count()), revision,
                                      std::int64_t{readiness.ready ? 1 : 0}, readiness.reason, headline.dump()});
    if (!put) return put.error();
    auto forgot = db.Run("servers.forget", {nowMs - kForgetMs});
    if (!forgot) return forgot.error();
    return Ok{};
  });
}

Result<nlohmann::json> ServerRegistry::List(DbPool& pool, const Clock& clock) {
  return pool.Transact(TxMode::Read, [&](DbConnection& db) -> Result<nlohmann::json> {
    auto rows = db.Run("servers.list", {});
    if (!rows) return rows.error();
    auto revision = db.Run("title.revision", {});
    if (!revision) return revision.error();
    const std::int64_t nowMs = clock.NowMs();
    nlohmann::json servers = nlohmann::json::array();
    for (const DbRow& row : rows->rows) {
      const std::int64_t lastSeen = row.Int(5);
      const std::int64_t since = std::max<std::int64_t>(0, nowMs - lastSeen);
      nlohmann::json headline = nlohmann::json::parse(row.Text(10), nullptr, false);
      servers.push_back({{"id", row.Text(0)},
                         {"address", row.Text(1)},
                         {"host", row.Text(2)},
                         {"version", row.Text(3)},
                         {"startedAt", TimeText::Format(row.Int(4))},
                         {"lastSeen", TimeText::Format(lastSeen)},
                         {"secondsSinceSeen", since / 1000},
                         {"stale", since > kStaleIntervals * row.Int(6)},
                         {"titleRevision", row.Int(7)},
                         {"ready", row.Int(8) != 0},
                         {"notReadyReason", row.Text(9)},
                         {"headline", headline.is_discarded() ? nlohmann::json::object() : headline}});
    }
    return nlohmann::json{{"servers", servers}, {"storedRevision", revision->empty() ? 0 : revision->front().Int(0)}};
  });
}

}  // namespace server
