#pragma once
// Accepts connections on one address and starts a Connection for each.
#include <boost/asio/ip/tcp.hpp>

#include <memory>
#include <string>

#include "Server/Http/HttpHost.h"
#include "Server/Result.h"

namespace server {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  Listener(boost::asio::io_context& io, HttpHost host);
  Status Open(const std::string& address, unsigned short port);
  void Start();
  void Close();
  unsigned short port() const { return m_port; }

 private:
  void Accept();

  boost::asio::io_context& m_io;
  boost::asio::ip::tcp::acceptor m_acceptor;
  HttpHost m_host;
  unsigned short m_port = 0;
};

}  // namespace server
