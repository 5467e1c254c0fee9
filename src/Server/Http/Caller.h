#pragma once
// Who is asking: decided by the session ticket alone, never by an id in the body.
#include <string>

namespace server {

struct Caller {
  std::string playerId;
  std::string entityId;
};

}  // namespace server
