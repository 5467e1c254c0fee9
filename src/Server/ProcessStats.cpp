/*
 * Gathers one snapshot of the process's memory, descriptors, processor time and start time from
 * /proc and system calls. Each helper reads its own source and answers 0 when it cannot, so one
 * missing figure does not spoil the others.
 */
#include "Server/ProcessStats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace server {

namespace {

std::uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t sizePages = 0;
  std::uint64_t residentPages = 0;
  // The first two fields of statm are total and resident size, both in pages: 2500 resident pages
  // of 4096 bytes give 10240000.
  if (!(statm >> sizePages >> residentPages)) return 0;
  return residentPages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::uint64_t OpenFiles() {
  std::error_code error;
  std::uint64_t count = 0;
  for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error)) {
    ++count;
  }
  return count > 0 ? count - 1 : 0;  // less the one this listing holds open
}

std::uint64_t MaxOpenFiles() {
  rlimit limit{};
  // No limit is reported as 0 too, the same as an unknown one.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return limit.rlim_cur;
}

double CpuSeconds() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double BootTimeSeconds() {
  std::ifstream stat("/proc/stat");
  std::string line;
  while (std::getline(stat, line)) {
    if (line.rfind("btime ", 0) == 0) return std::stod(line.substr(6));
  }
  return 0;
}

// Field 22 of /proc/self/stat: clock ticks from boot to the start of this process. The command
// name (field 2) may hold spaces, so fields are counted after its closing parenthesis.
double StartTimeSeconds() {
  std::ifstream file("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t nameEnd = text.rfind(')');
  if (nameEnd == std::string::npos) return 0;
  std::istringstream fields(text.substr(nameEnd + 1));
  std::string field;
  // The first word after the parenthesis is field 3. With a boot time of 1700000000, a field 22 of
  // 12345 and 100 ticks per second, the start is 1700000123.45.
  for (int index = 3; index <= 22 && fields >> field; ++index) {
    if (index == 22) return BootTimeSeconds() + std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return 0;
}

}  // namespace

ProcessStats ProcessStats::Read() {
  // The start time does not change, so it is read on the first call only.
  static const double startTime = StartTimeSeconds();
  return ProcessStats{ResidentBytes(), OpenFiles(), MaxOpenFiles(), CpuSeconds(), startTime};
}

}  // namespace server
