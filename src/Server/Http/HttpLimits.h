#pragma once
// What one peer may make the service hold and for how long: the size of a request's header, the
// bytes of request bodies waiting across all connections, and how long a request may take to
// arrive. A stranger can cost no more than these, whatever it sends.
#include <chrono>
#include <cstddef>

namespace server {

struct HttpLimits {
  std::size_t headerBytes = 16 * 1024;    // request line and fields together (431, or 414 for the target)
  std::size_t headerFields = 100;         // more fields: 431
  std::size_t targetBytes = 8 * 1024;     // the request line's path and query (414)
  std::size_t publicBodyBytes = 64 * 1024;  // JSON routes without a session ticket need little
  // Bodies still arriving, summed over all connections; one that would pass it is refused (503).
  std::size_t bodiesInFlightBytes = 64 << 20;
  // Open connections; one more is answered 503 and closed rather than left waiting.
  std::size_t maxConnections = 10000;
  // Open connections from one client address (trusted proxies aside); one more is answered 429
  // and closed, so one client cannot take the whole of maxConnections. Generous: players behind
  // one carrier's NAT share an address.
  std::size_t connectionsPerAddress = 256;
  // A new connection that has not sent a request within this is closed: one that sends nothing
  // holds a descriptor and a place under the limits for nobody.
  std::chrono::seconds firstRequestTimeout{10};
  std::chrono::seconds idleTimeout{60};       // a kept-alive connection waiting for its next request
  std::chrono::seconds headerTimeout{10};     // from a request's first byte to the end of its header
  std::chrono::seconds bodyStallTimeout{10};  // a body sending nothing for this long
  std::chrono::seconds bodyTimeout{120};      // a whole body, however steadily it comes
};

}  // namespace server
