/*
 * Sends blocking HTTP requests over one kept connection and turns the answers into HttpReply
 * values. Send builds the request once, then Connect opens a stream if none is held, and Exchange
 * writes the request and reads the reply. Whether stream holds a value is the connection state
 * they share: Connect fills it, while a failure, a reply that ends the connection, or Disconnect
 * empties it.
 */
#include "Server/Client/HttpClient.h"

#include <cctype>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <optional>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

struct HttpClient::Impl {
  std::string host;
  unsigned short port;
  asio::io_context io;
  // Empty while disconnected. Declared after io, so it is destroyed before the io_context it uses.
  std::optional<beast::tcp_stream> stream;
  beast::flat_buffer buffer;

  bool Connect() {
    boost::system::error_code error;
    asio::ip::tcp::resolver resolver(io);
    const auto endpoints = resolver.resolve(host, std::to_string(port), error);
    if (error) return false;
    stream.emplace(io);
    stream->connect(endpoints, error);
    if (error) {
      stream.reset();
      return false;
    }
    stream->socket().set_option(asio::ip::tcp::no_delay(true), error);
    // Bytes left over from the previous connection would otherwise be parsed as the start of the
    // next reply.
    buffer.clear();
    return true;
  }

  std::optional<HttpReply> Exchange(const http::request<http::string_body>& request) {
    boost::system::error_code error;
    http::write(*stream, request, error);
    if (error) return std::nullopt;
    http::response_parser<http::string_body> parser;
    // Raises Beast's smaller default; a body over 64 MiB makes the read fail, so the caller gets
    // no reply at all.
    parser.body_limit(64 * 1024 * 1024);
    http::read(*stream, buffer, parser, error);
    if (error) return std::nullopt;
    auto& response = parser.get();
    HttpReply reply{static_cast<int>(response.result_int()), std::string(response[http::field::content_type]),
                    std::move(response.body()), std::string(response[http::field::retry_after]), {}};
    for (const auto& field : response) {
      std::string name(field.name_string());
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // Lower-casing lets callers look names up in one spelling; of a header sent twice, the last
      // value stays.
      reply.headers[name] = std::string(field.value());
    }
    // Dropped now so that the next Send connects at once instead of first failing on a closed
    // connection.
    if (!response.keep_alive()) stream.reset();
    return reply;
  }
};

HttpClient::HttpClient(std::string host, unsigned short port) : m_impl(std::make_unique<Impl>()) {
  m_impl->host = std::move(host);
  m_impl->port = port;
}

HttpClient::~HttpClient() = default;

void HttpClient::Disconnect() { m_impl->stream.reset(); }

Result<HttpReply> HttpClient::Send(const std::string& method, const std::string& target, const std::string& body,
                                   const std::string& bearerToken, const std::string& contentType,
                                   const HttpHeaders& headers) {
  http::request<http::string_body> request(http::string_to_verb(method), target, 11);
  request.set(http::field::host, m_impl->host);
  request.set(http::field::content_type, contentType);
  if (!bearerToken.empty()) request.set(http::field::authorization, "Bearer " + bearerToken);
  // Setting replaces, so a header given here overrides one of the same name from the lines above.
  for (const auto& [name, value] : headers) request.set(name, value);
  request.keep_alive(true);
  request.body() = body;
  // Derives Content-Length from the body, so it has to follow the body's assignment.
  request.prepare_payload();
  // A kept connection may have been closed by the server since the last request: retry once on a new one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool reused = m_impl->stream.has_value();
    if (!reused && !m_impl->Connect()) break;
    if (auto reply = m_impl->Exchange(request)) return std::move(*reply);
    m_impl->stream.reset();
    // A fresh connection that failed is not tried again; the second pass is only for a reused one.
    if (!reused) break;
  }
  return ApiError::Make(ErrorCode::ServiceUnavailable, "No answer from " + m_impl->host + ":" + std::to_string(m_impl->port));
}

Result<HttpReply> HttpClient::Post(const std::string& target, const nlohmann::json& body, const std::string& bearerToken) {
  return Send("POST", target, body.dump(), bearerToken);
}

}  // namespace server
