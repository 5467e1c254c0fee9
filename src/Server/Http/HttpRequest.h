#pragma once
// A request as the routes see it, free of the HTTP library's types.
#include <chrono>
#include <optional>
#include <string>

#include "Server/Http/Caller.h"

namespace server {

struct HttpRequest {
  std::string method;  // "GET", "POST", "PUT", ... (a HEAD request is routed as its GET)
  std::string path;    // without the query
  std::string query;   // after '?', undecoded
  std::string authorization;
  std::string contentType;
  std::string idempotencyKey;  // the Idempotency-Key header (see IdempotentWrites)
  std::string acceptEncoding;  // for the web build's precompressed files
  std::string ifNoneMatch;     // for the web build's 304s
  std::string cookie;           // the Cookie header (the operator console's session)
  std::string csrfToken;        // the X-CSRF-Token header (the operator console's changes)
  // The X-Forwarded-Proto a trusted proxy sent ("https" when the client reached it over TLS);
  // empty from any other peer, whatever it sent.
  std::string forwardedProto;
  std::string body;
  std::string remoteAddress;  // the peer's IP address, as text
  // The peer's X-Request-Id when it sent a usable one, else one made here; answered in the same
  // header and written in the access log.
  std::string requestId;
  // Set when the session ticket was checked before the body was read (see Router::Admit).
  std::optional<Caller> caller;
  // When the whole request had been read, for the time it waits for a worker.
  std::optional<std::chrono::steady_clock::time_point> receivedAt;
};

}  // namespace server
