#include "Server/Http/Connection.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

#include <limits>

#include "Server/Http/Router.h"

namespace server {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace asio = boost::asio;

Connection::Connection(asio::ip::tcp::socket socket, HttpHost host)
    : m_stream(std::move(socket)), m_host(host) {
  boost::system::error_code ignored;
  m_stream.socket().set_option(asio::ip::tcp::no_delay(true), ignored);
}

Connection::~Connection() { m_host.registry.Remove(this); }

void Connection::Start() {
  m_host.registry.Add(shared_from_this());
  asio::dispatch(m_stream.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
}

void Connection::Close() {
  asio::post(m_stream.get_executor(), [self = shared_from_this()] {
    self->m_closing = true;
    if (!self->m_busy) self->Shutdown();
  });
}

void Connection::ReadHeader() {
  if (m_closing) return Shutdown();
  m_parser.emplace();
  m_parser->header_limit(16 * 1024);
  // The route decides the body limit once its header is known (file uploads take more).
  m_parser->body_limit(std::numeric_limits<std::uint64_t>::max());
  m_stream.expires_after(m_host.idleTimeout);
  http::async_read_header(m_stream, m_buffer, *m_parser,
                          [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnHeader(error); });
}

void Connection::OnHeader(beast::error_code error) {
  if (error) return Shutdown();
  const auto& header = m_parser->get();
  const std::string target(header.target());
  const std::string path = target.substr(0, target.find('?'));
  const std::string method(header.method_string());
  const std::size_t limit = m_host.router.BodyLimit(method, path);
  m_busy = true;
  if (m_parser->content_length() && *m_parser->content_length() > limit) {
    return OnBody(http::error::body_limit);
  }
  m_parser->body_limit(limit);
  http::async_read(m_stream, m_buffer, *m_parser,
                   [self = shared_from_this()](beast::error_code readError, std::size_t) { self->OnBody(readError); });
}

void Connection::OnBody(beast::error_code error) {
  if (error == http::error::body_limit) {
    m_keepAlive = false;  // the rest of the body is still on the wire
    m_lingerAfterWrite = true;
    return Write(Router::ErrorResponse(
        ApiError::Make(ErrorCode::BodyTooLarge, "The request body is larger than this route accepts.", "body")));
  }
  if (error) {
    m_busy = false;
    return Shutdown();
  }
  Dispatch();
}

void Connection::Dispatch() {
  const auto& message = m_parser->get();
  m_keepAlive = message.keep_alive();
  auto request = std::make_shared<HttpRequest>();
  const std::string target(message.target());
  const std::size_t question = target.find('?');
  request->path = target.substr(0, question);
  if (question != std::string::npos) request->query = target.substr(question + 1);
  request->method = std::string(message.method_string());
  request->authorization = std::string(message[http::field::authorization]);
  request->contentType = std::string(message[http::field::content_type]);
  request->body = std::move(m_parser->get().body());
  boost::system::error_code unknownPeer;
  request->remoteAddress = m_stream.socket().remote_endpoint(unknownPeer).address().to_string();

  if (m_host.stopping.load()) {
    m_keepAlive = false;
    return Write(Router::ErrorResponse(
        ApiError::Make(ErrorCode::ServiceUnavailable, "The service is shutting down; try again shortly.")));
  }
  if (m_host.router.RunsInline(request->method, request->path)) return Write(m_host.router.Handle(*request));

  m_stream.expires_never();  // the worker, not the peer, decides how long this takes
  asio::post(m_host.workers, [self = shared_from_this(), request] {
    HttpResponse response = self->m_host.router.Handle(*request);
    asio::post(self->m_stream.get_executor(),
               [self, response = std::move(response)]() mutable { self->Write(std::move(response)); });
  });
}

void Connection::Write(HttpResponse response) {
  const bool close = !m_keepAlive || m_closing || m_host.stopping.load();
  m_response = {};
  m_response.version(11);
  m_response.result(static_cast<http::status>(response.status));
  m_response.set(http::field::server, "pairly-server");
  m_response.set(http::field::content_type, response.contentType);
  for (const auto& [name, value] : response.headers) m_response.set(name, value);
  m_response.keep_alive(!close);
  m_response.body() = std::move(response.body);
  m_response.prepare_payload();
  m_stream.expires_after(std::chrono::seconds(30));
  http::async_write(m_stream, m_response,
                    [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnWritten(error); });
}

void Connection::OnWritten(beast::error_code error) {
  m_busy = false;
  if (!error && m_lingerAfterWrite) return Linger();
  if (error || !m_response.keep_alive()) return Shutdown();
  ReadHeader();
}

void Connection::Linger() {
  beast::error_code ignored;
  m_stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  m_stream.expires_after(std::chrono::seconds(2));
  m_stream.async_read_some(asio::buffer(m_scratch), [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
    self->OnLingerRead(error, bytes);
  });
}

void Connection::OnLingerRead(beast::error_code error, std::size_t bytes) {
  m_lingered += bytes;
  constexpr std::size_t kMaxDrained = 64 * 1024 * 1024;
  if (error || m_lingered > kMaxDrained || m_closing) return Shutdown();
  m_stream.async_read_some(asio::buffer(m_scratch), [self = shared_from_this()](beast::error_code readError,
                                                                                 std::size_t more) {
    self->OnLingerRead(readError, more);
  });
}

void Connection::Shutdown() {
  beast::error_code ignored;
  m_stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  m_stream.close();
}

}  // namespace server
