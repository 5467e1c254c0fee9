#include "Server/Http/Connection.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

#include <iterator>
#include <limits>
#include <string_view>

#include "Server/Http/ParseRefusal.h"
#include "Server/Http/RequestId.h"
#include "Server/Http/Router.h"

namespace server {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace asio = boost::asio;

namespace {

// A kept-alive connection holds no more than this between requests.
constexpr std::size_t kIdleBufferBytes = 16 * 1024;
constexpr std::size_t kFirstReadBytes = 4 * 1024;

}  // namespace

Connection::Connection(asio::ip::tcp::socket socket, HttpHost host, std::string peer)
    : m_stream(std::move(socket)), m_host(host), m_peer(std::move(peer)) {
  boost::system::error_code ignored;
  m_stream.socket().set_option(asio::ip::tcp::no_delay(true), ignored);
}

Connection::~Connection() { m_host.registry.Remove(this); }

void Connection::Start() {
  m_host.registry.Add(shared_from_this(), m_peer);
  asio::dispatch(m_stream.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
}

void Connection::StartRefused(HttpResponse response) {
  m_host.registry.Add(shared_from_this(), m_peer);
  asio::dispatch(m_stream.get_executor(),
                 [self = shared_from_this(), response = std::move(response)]() mutable {
                   self->m_busy = true;
                   self->Refuse(std::move(response));
                 });
}

void Connection::Close() {
  // Posted because the caller may be on any thread, while both flags belong to the stream's
  // executor.
  asio::post(m_stream.get_executor(), [self = shared_from_this()] {
    // Set even when busy: Write then answers without keep-alive and OnWritten shuts down. A partly
    // read header does not count as busy, so that connection closes at once.
    self->m_closing = true;
    if (!self->m_busy) self->Shutdown();
  });
}

void Connection::WaitForRequest() {
  if (m_closing) return Shutdown();
  if (m_buffer.size() > 0) return ReadHeader();  // the next request came with the last one
  if (m_buffer.capacity() > kIdleBufferBytes) m_buffer.shrink_to_fit();
  m_stream.expires_after(m_servedOne ? m_host.limits.idleTimeout : m_host.limits.firstRequestTimeout);
  m_stream.async_read_some(m_buffer.prepare(kFirstReadBytes),
                           [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
                             if (error) return self->Shutdown();
                             self->m_buffer.commit(bytes);
                             self->ReadHeader();
                           });
}

void Connection::ReadHeader() {
  // A Beast parser takes a single message, so each request gets a new one. The buffer stays, since
  // it may hold bytes of the next request.
  m_parser.emplace();
  m_parser->header_limit(static_cast<std::uint32_t>(m_host.limits.headerBytes));
  // The route decides the body limit once its header is known (file uploads take more).
  m_parser->body_limit(std::numeric_limits<std::uint64_t>::max());
  m_stream.expires_after(m_host.limits.headerTimeout);
  http::async_read_header(m_stream, m_buffer, *m_parser,
                          [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnHeader(error); });
}

void Connection::OnHeader(beast::error_code error) {
  m_busy = true;
  m_servedOne = true;
  if (error) {
    if (auto refusal = ParseRefusal::For(error, m_parser->get().target().size(), m_host.limits)) {
      return Refuse(Router::ErrorResponse(*refusal));
    }
    m_busy = false;
    return Shutdown();
  }
  const auto& header = m_parser->get();
  m_headRequest = header.method() == http::verb::head;
  if (header.target().size() > m_host.limits.targetBytes) {
    return Refuse(Router::ErrorResponse(ParseRefusal::TargetTooLong(m_host.limits)));
  }
  if (static_cast<std::size_t>(std::distance(header.begin(), header.end())) > m_host.limits.headerFields) {
    return Refuse(Router::ErrorResponse(ParseRefusal::HeadersTooLarge(m_host.limits)));
  }
  m_request = RequestFromHeader();
  m_request->remoteAddress = ClientAddress();
  m_bodyLimit = m_host.router.BodyLimit(m_request->method, m_request->path);
  if (m_parser->content_length() && *m_parser->content_length() > m_bodyLimit) {
    return Refuse(Router::ErrorResponse(*ParseRefusal::For(http::error::body_limit, 0, m_host.limits)));
  }
  m_parser->body_limit(m_bodyLimit);
  if (!BodyStillArriving()) return ReadBody();
  if (!m_host.router.AdmitsBeforeBody(m_request->method, m_request->path)) return ReserveBody();
  AdmitBody();
}

void Connection::ReserveBody() {
  // What is still to come is held by this connection until it is handled: within the budget.
  m_reservation = m_host.bodyBudget.Reserve(m_parser->content_length().value_or(m_bodyLimit));
  if (!m_reservation) {
    return Refuse(m_host.router.Refusal(*m_request, ApiError::Make(ErrorCode::ServiceUnavailable,
                                                                   "The service is receiving too many request bodies "
                                                                   "at once; try again shortly.",
                                                                   "body")));
  }
  InviteBody();
}

std::shared_ptr<HttpRequest> Connection::RequestFromHeader() const {
  const auto& header = m_parser->get();
  auto request = std::make_shared<HttpRequest>();
  const std::string_view target = header.target();
  const std::size_t question = target.find('?');
  request->path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) request->query = std::string(target.substr(question + 1));
  request->method = m_headRequest ? "GET" : std::string(header.method_string());
  request->authorization = std::string(header[http::field::authorization]);
  request->contentType = std::string(header[http::field::content_type]);
  request->idempotencyKey = std::string(header["Idempotency-Key"]);
  request->acceptEncoding = std::string(header[http::field::accept_encoding]);
  request->ifNoneMatch = std::string(header[http::field::if_none_match]);
  request->requestId = RequestId::FromPeerOrNew(header["X-Request-Id"]);
  request->cookie = std::string(header[http::field::cookie]);
  request->csrfToken = std::string(header["X-CSRF-Token"]);
  if (m_host.trustedProxies.Trusts(m_peer)) request->forwardedProto = std::string(header["X-Forwarded-Proto"]);
  return request;
}

bool Connection::BodyStillArriving() const {
  if (m_parser->is_done()) return false;
  const auto length = m_parser->content_length();
  // m_buffer now holds what followed the header. With 200 bytes there, a Content-Length of 200 has
  // fully arrived and 201 has not; an unfinished request without a length is chunked and counts as
  // still arriving.
  return !length || *length > m_buffer.size();
}

void Connection::AdmitBody() {
  m_stream.expires_never();  // the worker, not the peer, decides how long this takes
  // The request is shared rather than moved out, because Dispatch needs the same object later,
  // with the caller that admission may have recorded in it.
  asio::post(m_host.workers, [self = shared_from_this(), request = m_request] {
    std::optional<HttpResponse> refusal = self->m_host.router.Admit(*request);
    asio::post(self->m_stream.get_executor(), [self, refusal = std::move(refusal)]() mutable {
      if (refusal) return self->Refuse(std::move(*refusal));
      self->ReserveBody();
    });
  });
}

void Connection::InviteBody() {
  if (!beast::iequals(m_parser->get()[http::field::expect], "100-continue")) return ReadBody();
  // A member, because async_write only refers to the message and it must live until the handler
  // runs. Beast writes HTTP/1.1 as 11.
  m_continue = {http::status::continue_, 11};
  m_stream.expires_after(std::chrono::seconds(30));
  http::async_write(m_stream, m_continue, [self = shared_from_this()](beast::error_code error, std::size_t) {
    if (!error) return self->ReadBody();
    self->m_busy = false;
    self->Shutdown();
  });
}

void Connection::ReadBody() {
  // Fixed once for the whole body, while ReadBodyPiece renews the stall timeout for each piece.
  m_bodyDeadline = std::chrono::steady_clock::now() + m_host.limits.bodyTimeout;
  ReadBodyPiece();
}

void Connection::ReadBodyPiece() {
  if (m_parser->is_done()) return Dispatch();
  const auto left = m_bodyDeadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) {
    m_busy = false;
    return Shutdown();
  }
  // The nearer deadline wins: with 4 seconds left for the body and a stall timeout of 10, this
  // read gets 4.
  m_stream.expires_after(std::min<std::chrono::steady_clock::duration>(left, m_host.limits.bodyStallTimeout));
  http::async_read_some(m_stream, m_buffer, *m_parser,
                        [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnBodyPiece(error); });
}

void Connection::OnBodyPiece(beast::error_code error) {
  if (!error) return ReadBodyPiece();
  if (auto refusal = ParseRefusal::For(error, 0, m_host.limits)) return Refuse(Router::ErrorResponse(*refusal));
  m_busy = false;
  Shutdown();
}

void Connection::Dispatch() {
  m_keepAlive = m_parser->get().keep_alive();
  std::shared_ptr<HttpRequest> request = std::move(m_request);
  request->body = std::move(m_parser->get().body());

  if (m_host.stopping.load()) {
    m_keepAlive = false;
    return Write(m_host.router.Refusal(
        *request, ApiError::Make(ErrorCode::ServiceUnavailable, "The service is shutting down; try again shortly.")));
  }
  if (m_host.router.RunsInline(request->method, request->path)) return Write(m_host.router.Handle(*request));

  request->receivedAt = std::chrono::steady_clock::now();
  Metrics::InFlight inFlight = m_host.router.metrics().Arrived();

  m_stream.expires_never();  // the worker, not the peer, decides how long this takes
  asio::post(m_host.workers, [self = shared_from_this(), request = std::move(request),
                              inFlight = std::move(inFlight)]() mutable {
    HttpResponse response = self->m_host.router.Handle(*request);
    inFlight.End();
    request.reset();  // the body is handled: let it go before the answer is written
    asio::post(self->m_stream.get_executor(),
               [self, response = std::move(response)]() mutable { self->Write(std::move(response)); });
  });
}

std::string Connection::ClientAddress() const {
  if (m_host.trustedProxies.empty()) return m_peer;
  const auto& header = m_parser->get();
  // A header sent as several fields is one list, in their order: a proxy that adds its own field
  // after the client's must not have the client's read in its place.
  const auto joined = [&header](std::string_view name) {
    std::string list;
    for (auto [field, end] = header.equal_range(name); field != end; ++field) {
      if (!list.empty()) list += ',';
      list += std::string(field->value());
    }
    return list;
  };
  return m_host.trustedProxies.ClientAddress(m_peer, joined("Forwarded"), joined("X-Forwarded-For"));
}

void Connection::Refuse(HttpResponse response) {
  m_keepAlive = false;
  m_lingerAfterWrite = true;
  Write(std::move(response));
}

void Connection::Write(HttpResponse response) {
  m_reservation.reset();
  m_request.reset();
  m_parser.reset();  // with what it held of a refused body
  const bool close = !m_keepAlive || m_closing || m_host.stopping.load() || m_host.draining.load();
  m_response = {};
  m_response.version(11);
  m_response.result(static_cast<http::status>(response.status));
  m_response.set(http::field::server, "pairly-server");
  m_response.set(http::field::content_type, response.contentType);
  for (const auto& [name, value] : response.headers) m_response.set(name, value);
  m_response.keep_alive(!close);
  m_response.body() = std::move(response.body);
  m_response.prepare_payload();
  if (m_headRequest) {
    // The header says what a GET would carry; no body follows it.
    const std::size_t length = m_response.body().size();
    m_response.body().clear();
    m_response.content_length(length);
  }
  m_stream.expires_after(std::chrono::seconds(30));
  http::async_write(m_stream, m_response,
                    [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnWritten(error); });
}

void Connection::OnWritten(beast::error_code error) {
  m_busy = false;
  // Taken before m_response is replaced, since a fresh response would report its own default.
  const bool keepAlive = m_response.keep_alive();
  m_response = {};  // an idle connection keeps no answer
  m_headRequest = false;
  if (!error && m_lingerAfterWrite) return Linger();
  if (error || !keepAlive) return Shutdown();
  WaitForRequest();
}

void Connection::Linger() {
  beast::error_code ignored;
  m_stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  // Set once for the whole drain and not renewed by OnLingerRead, so a peer that keeps sending is
  // still cut off after two seconds.
  m_stream.expires_after(std::chrono::seconds(2));
  m_scratch.resize(16 * 1024);
  m_stream.async_read_some(asio::buffer(m_scratch), [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
    self->OnLingerRead(error, bytes);
  });
}

void Connection::OnLingerRead(beast::error_code error, std::size_t bytes) {
  m_lingered += bytes;
  constexpr std::size_t kMaxDrained = 64 * 1024 * 1024;
  // The peer's end of stream and the timeout both arrive as errors; the byte count stops a fast
  // sender after 64 MiB.
  if (error || m_lingered > kMaxDrained || m_closing) return Shutdown();
  m_stream.async_read_some(asio::buffer(m_scratch), [self = shared_from_this()](beast::error_code readError,
                                                                                 std::size_t more) {
    self->OnLingerRead(readError, more);
  });
}

// Closing cancels pending operations. Their handlers then run with an error, may come here again,
// and let go of the connection, which is why socket errors are ignored.
void Connection::Shutdown() {
  beast::error_code ignored;
  m_stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  m_stream.close();
}

}  // namespace server
