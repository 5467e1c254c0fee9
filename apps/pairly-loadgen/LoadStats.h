#pragma once
// Counts, errors and latencies by request kind. Each load thread fills its own and they are
// merged at the end, so recording takes no lock.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "LatencyHistogram.h"
#include "Scenario.h"

namespace loadgen {

struct KindStats {
  std::uint64_t count = 0;
  std::uint64_t errors = 0;
  LatencyHistogram latency;
};

class LoadStats {
 public:
  void Record(RequestKind kind, bool ok, std::uint64_t microseconds);
  // Keeps the first few failure descriptions, to say why a run had errors.
  void NoteFailure(RequestKind kind, const std::string& what);
  void Merge(const LoadStats& other);

  const KindStats& of(RequestKind kind) const { return m_kinds[static_cast<std::size_t>(kind)]; }
  std::uint64_t totalCount() const;
  std::uint64_t totalErrors() const;
  const std::vector<std::string>& failures() const { return m_failures; }

 private:
  static constexpr std::size_t kKeptFailures = 5;
  std::array<KindStats, kRequestKinds> m_kinds{};
  std::vector<std::string> m_failures;
};

}  // namespace loadgen
