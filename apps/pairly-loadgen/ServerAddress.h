#pragma once
// The server to load, from an http://HOST:PORT address. Only loopback is accepted (127.0.0.0/8,
// ::1 or "localhost"), and no name is looked up: a load generator must never send its traffic
// anywhere but this machine.
#include <boost/asio/ip/tcp.hpp>

#include <optional>
#include <string>
#include <vector>

namespace loadgen {

class ServerAddress {
 public:
  // Empty, with `why` set, when the address is malformed or not loopback.
  static std::optional<ServerAddress> Parse(const std::string& url, std::string& why);
  // Several addresses separated by commas (URL[,URL...]), each as Parse takes it.
  static std::optional<std::vector<ServerAddress>> ParseList(const std::string& urls, std::string& why);

  const boost::asio::ip::tcp::endpoint& endpoint() const { return m_endpoint; }
  // The Host header: "127.0.0.1:8390".
  const std::string& hostHeader() const { return m_hostHeader; }

 private:
  ServerAddress(boost::asio::ip::tcp::endpoint endpoint, std::string hostHeader)
      : m_endpoint(endpoint), m_hostHeader(std::move(hostHeader)) {}

  boost::asio::ip::tcp::endpoint m_endpoint;
  std::string m_hostHeader;
};

}  // namespace loadgen
