#pragma once
// How long the service waits for its database. A database that is down, frozen or unreachable
// must cost a request a bounded wait and an answer (1123), never a worker for ever.
#include <chrono>

namespace server {

struct DbTimeouts {
  // Opening a connection, answer included (PostgreSQL's connect_timeout).
  std::chrono::seconds connect{5};
  // One statement: the database cancels it past this, and the service gives up on a database
  // that does not answer at all a second later, dropping the connection.
  std::chrono::milliseconds statement{10'000};
};

}  // namespace server
