/*
 * Polls a process's resident size from a background thread started in the constructor and keeps
 * the highest value until Stop joins it.
 */
#include "MemorySampler.h"

#include <chrono>

#include "ProcessMemory.h"

namespace loadgen {

MemorySampler::MemorySampler(int pid) : m_pid(pid) {
  m_thread = std::thread([this] {
    while (m_running.load()) {
      if (const auto memory = ProcessMemory::Read(m_pid)) {
        if (memory->residentKb > m_maxKb.load()) m_maxKb = memory->residentKb;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
}

MemorySampler::~MemorySampler() { Stop(); }

std::uint64_t MemorySampler::Stop() {
  m_running = false;
  // The destructor calls Stop again, when there is nothing left to join.
  if (m_thread.joinable()) m_thread.join();
  return m_maxKb.load();
}

}  // namespace loadgen
