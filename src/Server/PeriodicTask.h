#pragma once
// Runs a job on a thread of its own every interval until stopped; Stop waits for a run in
// progress (callers bound their jobs' waits) and is prompt otherwise.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace server {

class PeriodicTask {
 public:
  PeriodicTask(std::chrono::milliseconds interval, std::function<void()> job)
      : m_interval(interval), m_job(std::move(job)) {}
  ~PeriodicTask() { Stop(); }
  PeriodicTask(const PeriodicTask&) = delete;
  PeriodicTask& operator=(const PeriodicTask&) = delete;

  void Start();
  void Stop();

 private:
  std::chrono::milliseconds m_interval;
  std::function<void()> m_job;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace server
