/*
 * Runs a timer loop on a strand: Start posts the first Wait, and each firing arms the next until
 * Stop. Because m_stopped is touched only on the strand, it needs no lock.
 */
#include "Server/HeapTrimmer.h"

#include <boost/asio/post.hpp>
#include <malloc.h>

#include "Server/Http/BodyBudget.h"

namespace server {

HeapTrimmer::HeapTrimmer(boost::asio::io_context& io, BodyBudget& bodies)
    : m_strand(boost::asio::make_strand(io)), m_timer(m_strand), m_bodies(bodies) {}

void HeapTrimmer::Start() {
  boost::asio::post(m_strand, [this] { Wait(); });
}

void HeapTrimmer::Stop() {
  boost::asio::post(m_strand, [this] {
    m_stopped = true;
    m_timer.cancel();
  });
}

void HeapTrimmer::Wait() {
  if (m_stopped) return;
  m_timer.expires_after(kPeriod);
  m_timer.async_wait([this](const boost::system::error_code& error) {
    // The flag also catches a firing that was already queued when Stop cancelled the timer.
    if (error || m_stopped) return;
    // Each call resets the count, so periods do not add up: 5 MiB in one and 5 MiB in the next
    // trim nothing, while 8 MiB within one does.
    if (m_bodies.TakeReleased() >= kBurstBytes) malloc_trim(0);
    Wait();
  });
}

}  // namespace server
