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

std::optional<HttpAddress> HttpAddress::Parse(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::nullopt;
  const std::string_view name = url.substr(0, scheme);
  if (name != "http" && name != "https") return std::nullopt;
  const std::size_t hostStart = scheme + 3;
  const std::size_t pathStart = url.find('/', hostStart);
  HttpAddress address;
  address.origin = std::string(url.substr(0, pathStart));
  address.path = pathStart == std::string_view::npos ? "/" : std::string(url.substr(pathStart));
  if (address.origin.size() == hostStart) return std::nullopt;  // no host
  return address;
}

namespace {

// The host of an origin ("http://[::1]:8390" -> "::1"), lower case.
std::string HostOf(std::string_view origin) {
  std::string_view rest = origin.substr(origin.find("://") + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  std::string_view host = rest;
  if (!rest.empty() && rest.front() == '[') {
    host = rest.substr(1, rest.find(']') == std::string_view::npos ? std::string_view::npos : rest.find(']') - 1);
  } else if (const std::size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
  }
  std::string lower(host);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool IsLoopback(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8, written as four decimal numbers.
  int parts[4];
  char end = 0;
  if (std::sscanf(host.c_str(), "%d.%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &parts[3], &end) != 4) return false;
  for (const int part : parts) {
    if (part < 0 || part > 255) return false;
  }
  return parts[0] == 127;
}

}  // namespace

std::string HttpAddress::Refusal(std::string_view url) {
  const auto address = Parse(url);
  if (!address) return "not an http:// or https:// address: " + std::string(url);
  if (address->origin.rfind("https://", 0) == 0) return {};
  if (IsLoopback(HostOf(address->origin))) return {};
  return "plain http:// is only for a service on this machine (127.0.0.1, localhost, ::1); use https:// for " +
         address->origin;
}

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
