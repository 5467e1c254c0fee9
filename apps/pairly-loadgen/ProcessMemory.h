#pragma once
// Resident memory of a process on this machine, from /proc/PID/status.
#include <cstdint>
#include <optional>

namespace loadgen {

struct MemoryFigures {
  std::uint64_t residentKb = 0;  // VmRSS
  std::uint64_t peakKb = 0;      // VmHWM, the most it has held since it started
};

class ProcessMemory {
 public:
  static std::optional<MemoryFigures> Read(int pid);
};

}  // namespace loadgen
