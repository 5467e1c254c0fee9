#pragma once
// Gives freed heap memory back to the system after bursts of large request bodies. Parsing a
// large JSON body builds a tree many times its size; once freed, the allocator keeps those
// pages in its per-thread arenas at their peak unless asked to return them. Every few seconds,
// if enough body bytes were handled since the last time, it trims the heap.
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <chrono>
#include <cstddef>

namespace server {

class BodyBudget;

class HeapTrimmer {
 public:
  static constexpr std::size_t kBurstBytes = 8 << 20;
  static constexpr std::chrono::seconds kPeriod{2};

  HeapTrimmer(boost::asio::io_context& io, BodyBudget& bodies);
  // From any thread.
  void Start();
  void Stop();

 private:
  void Wait();

  boost::asio::strand<boost::asio::io_context::executor_type> m_strand;
  boost::asio::steady_timer m_timer;
  BodyBudget& m_bodies;
  bool m_stopped = false;
};

}  // namespace server
