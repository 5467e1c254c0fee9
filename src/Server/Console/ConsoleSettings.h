#pragma once
// How the operator console is served: off unless asked for; on the main listener at /console/,
// or on a listener of its own (an internal network's address) when one is named.
#include <cstdint>
#include <string>

namespace server {

struct ConsoleSettings {
  bool enabled = false;
  // Empty: the console shares the main listener.
  std::string listenAddress;
  unsigned short port = 0;
  // The folder of the console's pages (index.html, its scripts and styles).
  std::string root;
  // Set when a TLS proxy always stands in front of the console, so its cookie is Secure even where
  // the proxy does not send X-Forwarded-Proto.
  bool behindTls = false;
  // A session ends after this long without a request, and after the absolute lifetime in any case.
  std::int64_t idleSeconds = 30 * 60;
  std::int64_t lifetimeSeconds = 12 * 60 * 60;

  bool ownListener() const { return !listenAddress.empty(); }
};

}  // namespace server
