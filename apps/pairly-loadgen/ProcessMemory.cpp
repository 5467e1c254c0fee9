/*
 * Scans a process's status text line by line for two memory figures.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace loadgen {

std::optional<MemoryFigures> ProcessMemory::Read(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  if (!status) return std::nullopt;
  MemoryFigures figures;
  bool found = false;
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string name;
    std::uint64_t kb = 0;
    fields >> name >> kb;
    if (name == "VmRSS:") figures.residentKb = kb;
    if (name == "VmHWM:") {
      figures.peakKb = kb;
      found = true;
    }
  }
  // Kernel threads and zombies have a status file without this line, so they give no figures
  // instead of zeros.
  if (!found) return std::nullopt;
  return figures;
}

}  // namespace loadgen
