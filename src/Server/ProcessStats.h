#pragma once
// This process as the operating system sees it (Linux /proc): what it holds and has used.
// A figure the system does not give is 0.
#include <cstdint>

namespace server {

struct ProcessStats {
  std::uint64_t residentBytes = 0;
  std::uint64_t openFiles = 0;
  std::uint64_t maxOpenFiles = 0;  // the soft limit
  double cpuSeconds = 0;           // user and system
  double startTimeSeconds = 0;     // since the Unix epoch

  static ProcessStats Read();
};

}  // namespace server
