#pragma once
// The worker of one backend client: a thread that runs the jobs pushed to it one at a time,
// in the order they were pushed.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class RequestQueue {
 public:
  RequestQueue();
  ~RequestQueue();
  RequestQueue(const RequestQueue&) = delete;
  RequestQueue& operator=(const RequestQueue&) = delete;

  // Thread-safe.
  void Push(std::function<void()> job);
  // Lets the job in progress finish, drops the others and ends the thread.
  void Stop();

 private:
  void Run();

  std::mutex m_mutex;
  std::condition_variable m_signal;
  std::deque<std::function<void()>> m_jobs;
  bool m_stopping = false;
  std::thread m_thread;  // last: it starts once the rest is ready
};

}  // namespace platform
