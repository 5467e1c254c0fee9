#pragma once
// Reads a process's resident memory every few hundred milliseconds on a thread of its own, to
// know the most it held while something ran (its own peak figure covers its whole life).
#include <atomic>
#include <cstdint>
#include <thread>

namespace loadgen {

class MemorySampler {
 public:
  explicit MemorySampler(int pid);
  ~MemorySampler();
  // The largest resident size seen, in KiB; stops sampling.
  std::uint64_t Stop();

 private:
  int m_pid;
  std::atomic<bool> m_running{true};
  std::atomic<std::uint64_t> m_maxKb{0};
  std::thread m_thread;
};

}  // namespace loadgen
