#include "LoadStats.h"

namespace loadgen {

void LoadStats::Record(RequestKind kind, bool ok, std::uint64_t microseconds) {
  KindStats& stats = m_kinds[static_cast<std::size_t>(kind)];
  ++stats.count;
  if (!ok) ++stats.errors;
  stats.latency.Add(microseconds);
}

void LoadStats::NoteFailure(RequestKind kind, const std::string& what) {
  if (m_failures.size() < kKeptFailures) m_failures.push_back(std::string(KindName(kind)) + ": " + what);
}

void LoadStats::Merge(const LoadStats& other) {
  for (std::size_t i = 0; i < kRequestKinds; ++i) {
    m_kinds[i].count += other.m_kinds[i].count;
    m_kinds[i].errors += other.m_kinds[i].errors;
    m_kinds[i].latency.Merge(other.m_kinds[i].latency);
  }
  for (const std::string& failure : other.m_failures) {
    if (m_failures.size() < kKeptFailures) m_failures.push_back(failure);
  }
}

std::uint64_t LoadStats::totalCount() const {
  std::uint64_t total = 0;
  for (const KindStats& stats : m_kinds) total += stats.count;
  return total;
}

std::uint64_t LoadStats::totalErrors() const {
  std::uint64_t total = 0;
  for (const KindStats& stats : m_kinds) total += stats.errors;
  return total;
}

}  // namespace loadgen
