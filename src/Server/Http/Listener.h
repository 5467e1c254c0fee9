#pragma once
// Accepts connections on one address and starts a Connection for each; past the host's limit of
// open connections, a new one is answered 503 and closed, and past the limit of one address's
// (trusted proxies aside) 429. Open binds the port early (a taken port
// fails before the database is touched); Start, once the routes exist, begins accepting. When
// accepting fails (out of file descriptors), it waits before trying again, longer each time up
// to a second, and logs the failure at most once per 10 s, so the process neither spins nor
// floods its log, and serves again as soon as descriptors are free.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>

#include <memory>
#include <optional>
#include <string>

#include "Server/Http/HttpHost.h"
#include "Server/Result.h"

namespace server {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  explicit Listener(boost::asio::io_context& io);
  // `address`: an IP address, or a host name that resolves to this machine's loopback.
  Status Open(const std::string& address, unsigned short port);
  void Start(HttpHost host);
  void Close();
  unsigned short port() const { return m_port; }

 private:
  Result<boost::asio::ip::address> Resolve(const std::string& address);
  void Accept();
  void AcceptLater(const boost::system::error_code& error);

  boost::asio::io_context& m_io;
  boost::asio::ip::tcp::acceptor m_acceptor;
  boost::asio::steady_timer m_pause;  // on the acceptor's strand
  std::chrono::milliseconds m_pauseLength{0};
  std::optional<HttpHost> m_host;
  unsigned short m_port = 0;
};

}  // namespace server
