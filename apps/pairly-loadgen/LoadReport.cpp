#include "LoadReport.h"

#include <cstdio>
#include <string>

namespace loadgen {

namespace {

std::string Format(const char* format, auto... values) {
  char line[256];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

std::string Row(const std::string& name, const KindStats& stats, double seconds) {
  return Format("%-12s %10llu %8llu %11.1f %9.3f %9.3f\n", name.c_str(), static_cast<unsigned long long>(stats.count),
                static_cast<unsigned long long>(stats.errors),
                seconds > 0 ? static_cast<double>(stats.count) / seconds : 0.0, stats.latency.PercentileMs(0.50),
                stats.latency.PercentileMs(0.99));
}

// Every request of the timed phase together (the sign-ins come before the clock starts).
KindStats Played(const LoadStats& stats) {
  KindStats all;
  for (std::size_t i = 0; i < kRequestKinds; ++i) {
    const auto kind = static_cast<RequestKind>(i);
    if (kind == RequestKind::SignIn) continue;
    all.count += stats.of(kind).count;
    all.errors += stats.of(kind).errors;
    all.latency.Merge(stats.of(kind).latency);
  }
  return all;
}

}  // namespace

void LoadReport::Print(std::ostream& out, const LoadOptions& options, const RunFigures& figures,
                       const std::optional<MemoryFigures>& serverMemory) {
  out << "pairly-loadgen: " << options.players << " players, route " << RouteName(options.route) << ", "
      << Format("%.1f", figures.playSeconds) << " s, " << options.threads << " threads, " << options.server << "\n";
  out << Format("%-12s %10s %8s %11s %9s %9s\n", "kind", "count", "errors", "req/s", "p50 ms", "p99 ms");
  for (std::size_t i = 0; i < kRequestKinds; ++i) {
    const auto kind = static_cast<RequestKind>(i);
    const KindStats& stats = figures.stats.of(kind);
    if (stats.count == 0) continue;
    const bool signIn = kind == RequestKind::SignIn;
    out << Row(std::string(KindName(kind)), stats, signIn ? figures.signInSeconds : figures.playSeconds);
  }
  const KindStats all = Played(figures.stats);
  if (all.count > 0) out << Row("all", all, figures.playSeconds);
  if (figures.byServer.size() > 1) {
    out << "by server, after the sign-ins:\n";
    for (std::size_t i = 0; i < figures.byServer.size(); ++i) {
      out << Row(figures.serverNames[i], Played(figures.byServer[i]), figures.playSeconds);
    }
  }
  if (figures.attack) {
    const AttackFigures& attack = *figures.attack;
    out << Format("attack %s: %d connections, %llu requests, %llu answered (2xx %llu, 4xx %llu, 5xx %llu), "
                  "%llu ended without an answer\n",
                  std::string(AttackName(options.attack)).c_str(), options.attackers,
                  static_cast<unsigned long long>(attack.sent), static_cast<unsigned long long>(attack.answered),
                  static_cast<unsigned long long>(attack.byClass[2]), static_cast<unsigned long long>(attack.byClass[4]),
                  static_cast<unsigned long long>(attack.byClass[5]), static_cast<unsigned long long>(attack.unanswered));
  }
  if (figures.playResidentMaxKb) {
    out << Format("server memory while playing: %.1f MB resident at most\n",
                  static_cast<double>(*figures.playResidentMaxKb) / 1024.0);
  }
  if (serverMemory) {
    out << Format("server memory: %.1f MB resident %.0f s after the run, %.1f MB peak (pid %d)\n",
                  static_cast<double>(serverMemory->residentKb) / 1024.0, options.settleSeconds,
                  static_cast<double>(serverMemory->peakKb) / 1024.0, options.serverPid);
  }
  const std::uint64_t total = figures.stats.totalCount();
  const double seconds = figures.signInSeconds + figures.playSeconds;
  out << Format("total: %llu requests, %llu errors, %.1f req/s\n", static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(figures.stats.totalErrors()),
                seconds > 0 ? static_cast<double>(total) / seconds : 0.0);
}

}  // namespace loadgen
