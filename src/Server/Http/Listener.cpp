#include "Server/Http/Listener.h"

#include <boost/asio/post.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include "Server/Log.h"

#include <algorithm>

#include "Server/Http/Connection.h"
#include "Server/Http/Router.h"

namespace server {

namespace asio = boost::asio;

Listener::Listener(asio::io_context& io)
    : m_io(io), m_acceptor(asio::make_strand(io)), m_pause(m_acceptor.get_executor()) {}

Result<asio::ip::address> Listener::Resolve(const std::string& address) {
  boost::system::error_code error;
  const auto ip = asio::ip::make_address(address, error);
  if (!error) return ip;
  // A name is taken only for the loopback: which interface a public name means is the operator's
  // choice, made by giving its address.
  asio::ip::tcp::resolver resolver(m_io);
  // This resolve is synchronous and blocks the calling thread until it is done.
  const auto results = resolver.resolve(address, "", error);
  std::optional<asio::ip::address> loopback;
  if (!error) {
    for (const auto& entry : results) {
      const auto candidate = entry.endpoint().address();
      if (candidate.is_loopback() && (!loopback || (candidate.is_v4() && !loopback->is_v4()))) loopback = candidate;
    }
  }
  if (loopback) return *loopback;
  return ApiError::Make(ErrorCode::InvalidArguments,
                        "Cannot listen on '" + address +
                            "': give an IP address (a host name is taken only when it names the loopback).",
                        "listen");
}

Status Listener::Open(const std::string& address, unsigned short port) {
  auto ip = Resolve(address);
  if (!ip) return ip.error();
  boost::system::error_code error;
  const asio::ip::tcp::endpoint endpoint(ip.value(), port);
  m_acceptor.open(endpoint.protocol(), error);
  // Must come before bind to have an effect on it. Each step runs only if the ones before it
  // succeeded, so error keeps the first failure.
  if (!error) m_acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) m_acceptor.bind(endpoint, error);
  if (!error) m_acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    return ApiError::Make(ErrorCode::ServiceUnavailable,
                          "Cannot listen on " + address + ":" + std::to_string(port) + ": " + error.message(), "listen");
  }
  // Port 0 lets the system choose a free port, so the real number has to be asked for.
  m_port = m_acceptor.local_endpoint().port();
  return Ok{};
}

void Listener::Start(HttpHost host) {
  m_host.emplace(host);
  asio::post(m_acceptor.get_executor(), [self = shared_from_this()] { self->Accept(); });
}

void Listener::Close() {
  asio::post(m_acceptor.get_executor(), [self = shared_from_this()] {
    boost::system::error_code ignored;
    // Closing aborts a pending accept, and the cancel below ends a pending pause; together they
    // stop the loop in either state and let go of the handlers' references.
    self->m_acceptor.close(ignored);
    self->m_pause.cancel();
  });
}

void Listener::Accept() {
  m_acceptor.async_accept(asio::make_strand(m_io), [self = shared_from_this()](boost::system::error_code error,
                                                                                asio::ip::tcp::socket socket) {
    if (error == asio::error::operation_aborted || !self->m_acceptor.is_open()) return;
    if (error) return self->AcceptLater(error);
    self->m_pauseLength = std::chrono::milliseconds(0);
    const HttpHost& host = *self->m_host;
    boost::system::error_code unknownPeer;
    std::string peer = socket.remote_endpoint(unknownPeer).address().to_string();
    auto connection = std::make_shared<Connection>(std::move(socket), host, peer);
    if (host.registry.size() >= host.limits.maxConnections) {
      connection->StartRefused(Router::ErrorResponse(ApiError::Make(
          ErrorCode::ServiceUnavailable, "The service has too many open connections; try again shortly.")));
    } else if (host.registry.CountFrom(peer) >= host.limits.connectionsPerAddress &&
               !host.trustedProxies.Trusts(peer)) {
      ApiError tooMany = ApiError::Make(ErrorCode::TooManyRequests,
                                        "This address has too many open connections; close some and try again.");
      tooMany.retryAfterSeconds = 1;
      connection->StartRefused(Router::ErrorResponse(tooMany));
    } else {
      connection->Start();
    }
    self->Accept();
  });
}

void Listener::AcceptLater(const boost::system::error_code& error) {
  // The first failure doubles 0 and is raised to 10 ms; further ones give 20, 40, 80 and so on to
  // 640, then 1000. A successful accept resets the length to 0.
  m_pauseLength = std::clamp(m_pauseLength * 2, std::chrono::milliseconds(10), std::chrono::milliseconds(1000));
  LogLimited(spdlog::level::warn, "accept",
             "accept failed: " + error.message() + "; trying again in " + std::to_string(m_pauseLength.count()) + " ms");
  m_pause.expires_after(m_pauseLength);
  m_pause.async_wait([self = shared_from_this()](boost::system::error_code waited) {
    if (waited == asio::error::operation_aborted || !self->m_acceptor.is_open()) return;
    self->Accept();
  });
}

}  // namespace server
