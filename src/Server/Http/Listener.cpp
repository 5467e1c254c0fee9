#include "Server/Http/Listener.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include "Server/Log.h"

#include "Server/Http/Connection.h"

namespace server {

namespace asio = boost::asio;

Listener::Listener(asio::io_context& io, HttpHost host) : m_io(io), m_acceptor(asio::make_strand(io)), m_host(host) {}

Status Listener::Open(const std::string& address, unsigned short port) {
  boost::system::error_code error;
  const auto ip = asio::ip::make_address(address, error);
  if (error) return ApiError::Make(ErrorCode::InvalidArguments, "Cannot listen on '" + address + "': not an address.", "listen");
  const asio::ip::tcp::endpoint endpoint(ip, port);
  m_acceptor.open(endpoint.protocol(), error);
  if (!error) m_acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) m_acceptor.bind(endpoint, error);
  if (!error) m_acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    return ApiError::Make(ErrorCode::ServiceUnavailable,
                          "Cannot listen on " + address + ":" + std::to_string(port) + ": " + error.message(), "listen");
  }
  m_port = m_acceptor.local_endpoint().port();
  return Ok{};
}

void Listener::Start() {
  asio::post(m_acceptor.get_executor(), [self = shared_from_this()] { self->Accept(); });
}

void Listener::Close() {
  asio::post(m_acceptor.get_executor(), [self = shared_from_this()] {
    boost::system::error_code ignored;
    self->m_acceptor.close(ignored);
  });
}

void Listener::Accept() {
  m_acceptor.async_accept(asio::make_strand(m_io), [self = shared_from_this()](boost::system::error_code error,
                                                                                asio::ip::tcp::socket socket) {
    if (error == asio::error::operation_aborted || !self->m_acceptor.is_open()) return;
    if (!error) {
      std::make_shared<Connection>(std::move(socket), self->m_host)->Start();
    } else {
      Log().warn("accept failed: {}", error.message());
    }
    self->Accept();
  });
}

}  // namespace server
