#pragma once
// The id that ties a request's access line to what its client and a proxy in front logged: the
// peer's X-Request-Id when it is a plain one (1 to 64 letters, digits, '.', '_' or '-'), else a
// new one, unique in this process and unlikely to repeat across processes.
#include <string>
#include <string_view>

namespace server {

class RequestId {
 public:
  static std::string FromPeerOrNew(std::string_view fromPeer);
};

}  // namespace server
