#pragma once
// The grants one account may still receive this minute, so that simulated players keep to the
// title's limit as people playing do (the server counts grants per player per minute of its
// clock). Grants to one account go one at a time, and a grant counts in the minute its answer
// arrived: the server counted it at a moment between sending and answering, so no minute of the
// server's can hold more grants than this count allows. Players sharing an account share one.
#include <chrono>
#include <cstdint>
#include <mutex>

namespace loadgen {

class GrantBudget {
 public:
  explicit GrantBudget(int perMinute) : m_perMinute(perMinute) {}

  // True: the caller may send one grant now and must call Answered when it is answered or failed.
  bool TryTake();
  // Counted whatever the answer: a grant whose answer was lost may still have been counted.
  void Answered();

 private:
  static std::int64_t MinuteNow();

  const int m_perMinute;
  std::mutex m_mutex;
  bool m_inFlight = false;
  std::int64_t m_minute = 0;
  int m_answered = 0;  // grants answered in m_minute
};

}  // namespace loadgen
