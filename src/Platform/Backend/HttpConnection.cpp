#include "Platform/Backend/HttpConnection.h"

// Debian's cpp-httplib is a compiled library built with these; the header must see the same
// switches, or its classes would not match the library's.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include <cctype>
#include <cstdio>

namespace platform {

struct HttpConnection::Impl {
  explicit Impl(const std::string& origin) : client(origin) {}
  httplib::Client client;
};

HttpConnection::HttpConnection(std::string origin, HttpTimeouts timeouts, std::size_t maxReplyBytes)
    : m_origin(std::move(origin)), m_maxReplyBytes(maxReplyBytes), m_impl(std::make_unique<Impl>(m_origin)) {
  httplib::Client& client = m_impl->client;
  client.set_keep_alive(true);
  // Requests are small and answered one at a time: waiting to fill a segment only adds latency.
  client.set_tcp_nodelay(true);
  client.set_connection_timeout(timeouts.connectSeconds, 0);
  client.set_read_timeout(timeouts.readSeconds, 0);
  client.set_write_timeout(timeouts.readSeconds, 0);
  m_refusal = HttpAddress::Refusal(m_origin);
  // Said outright: a client that skipped it would hand the session to whoever answers.
  if (m_origin.rfind("https://", 0) == 0) client.enable_server_certificate_verification(true);
}

HttpConnection::~HttpConnection() = default;

HttpOutcome HttpConnection::Send(std::string_view method, const std::string& path, const std::string& body,
                                 const std::string& contentType, const std::string& bearerToken,
                                 const std::string& idempotencyKey) {
  if (!m_refusal.empty()) return HttpOutcome{std::nullopt, m_refusal};
  httplib::Request request;
  request.method = std::string(method);
  request.path = path;
  if (!bearerToken.empty()) request.headers.emplace("Authorization", "Bearer " + bearerToken);
  if (!idempotencyKey.empty()) request.headers.emplace("Idempotency-Key", idempotencyKey);
  if (method != "GET") {
    request.headers.emplace("Content-Type", contentType);
    request.body = body;
  }
  // The body is taken piece by piece, so that a reply over the limit is cut off as it comes,
  // before it is held whole in memory.
  std::string replyBody;
  bool tooLong = false;
  request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
    if (length > m_maxReplyBytes - replyBody.size()) {
      tooLong = true;
      return false;
    }
    replyBody.append(data, length);
    return true;
  };
  httplib::Response response;
  httplib::Error error = httplib::Error::Success;
  HttpOutcome outcome;
  const bool sent = m_impl->client.send(request, response, error);
  if (!sent || tooLong) {
    if (tooLong) {
      outcome.failure = "the reply is longer than " + std::to_string(m_maxReplyBytes) + " bytes";
    } else if (error == httplib::Error::SSLServerVerification) {
      const long verified = m_impl->client.get_openssl_verify_result();
      outcome.failure = m_origin + ": the service's certificate is not trusted (" +
                        (verified == X509_V_OK ? std::string("it does not name the host")
                                               : std::string(X509_verify_cert_error_string(verified))) +
                        ")";
    } else if (error == httplib::Error::SSLConnection) {
      outcome.failure = m_origin + ": the secure connection could not be set up";
    } else {
      outcome.failure = m_origin + ": " + httplib::to_string(error);
    }
    return outcome;
  }
  outcome.reply = HttpReply{response.status, std::move(replyBody)};
  return outcome;
}

void HttpConnection::Stop() { m_impl->client.stop(); }

}  // namespace platform
