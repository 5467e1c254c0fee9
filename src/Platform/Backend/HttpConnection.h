#pragma once
// One keep-alive HTTP/1.1 connection to one origin ("http://127.0.0.1:8390"), reopened when
// the other side closed it, with Nagle's algorithm off. Blocking: used by one thread at a
// time, except Stop, which any thread may call to cut a request in progress short.
// An https:// origin's certificate is verified against the system's certificate store (OpenSSL's
// default paths; SSL_CERT_FILE names another bundle) and must name the host. Plain http:// is
// sent to this machine only (loopback): a player's session ticket never crosses a network in the
// clear.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct HttpTimeouts {
  int connectSeconds = 5;
  int readSeconds = 15;
};

// No reply the game expects comes near this; a bigger one is not read whole into memory but
// cut off and reported as a failed connection.
constexpr std::size_t DefaultMaxReplyBytes = 8 * 1024 * 1024;

struct HttpReply {
  int status = 0;
  std::string body;
};

// A reply, or why none arrived.
struct HttpOutcome {
  std::optional<HttpReply> reply;
  std::string failure;
};

// An absolute address split into its origin and its path ("/v1/x?y").
struct HttpAddress {
  std::string origin;
  std::string path;
  static std::optional<HttpAddress> Parse(std::string_view url);
  // Why nothing may be sent to `url`: not an http(s) address, or plain http:// to another
  // machine than this one. Empty when it may.
  static std::string Refusal(std::string_view url);
};

class HttpConnection {
 public:
  HttpConnection(std::string origin, HttpTimeouts timeouts, std::size_t maxReplyBytes = DefaultMaxReplyBytes);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  const std::string& origin() const { return m_origin; }

  // `method` is "GET", "POST" or "PUT"; `bearerToken` and `idempotencyKey` (the Idempotency-Key
  // header) are sent when not empty. A reply body longer than the connection's limit gives no
  // reply, and the connection is closed.
  HttpOutcome Send(std::string_view method, const std::string& path, const std::string& body,
                   const std::string& contentType, const std::string& bearerToken,
                   const std::string& idempotencyKey = {});
  void Stop();

 private:
  struct Impl;
  std::string m_origin;
  std::string m_refusal;  // why nothing is sent to the origin; empty: it may be
  std::size_t m_maxReplyBytes;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
