#pragma once
// The report of a run: one line per request kind (count, errors, requests per second, p50 and
// p99 latency in milliseconds), a line `all` for every request after the sign-ins together, the
// same for each server when there are several, the server's memory when asked for, and last `total: N requests, E errors, R req/s`.
#include <optional>
#include <ostream>

#include "LoadOptions.h"
#include "LoadRun.h"
#include "ProcessMemory.h"

namespace loadgen {

class LoadReport {
 public:
  static void Print(std::ostream& out, const LoadOptions& options, const RunFigures& figures,
                    const std::optional<MemoryFigures>& serverMemory);
};

}  // namespace loadgen
