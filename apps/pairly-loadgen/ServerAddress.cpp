/*
 * Parses http addresses into loopback endpoints by peeling off the scheme, an optional trailing
 * slash, the port and the brackets of an IPv6 host in turn. What remains must be a literal
 * loopback address or localhost, which maps to IPv4 loopback. The first failed check stores its
 * reason in why and ends the parse.
 */
#include "ServerAddress.h"

namespace loadgen {

namespace asio = boost::asio;

std::optional<ServerAddress> ServerAddress::Parse(const std::string& url, std::string& why) {
  constexpr std::string_view scheme = "http://";
  if (url.compare(0, scheme.size(), scheme) != 0) {
    why = "the server address must start with http:// (" + url + ")";
    return std::nullopt;
  }
  std::string rest = url.substr(scheme.size());
  if (const std::size_t slash = rest.find('/'); slash != std::string::npos) {
    if (slash + 1 != rest.size()) {
      why = "the server address takes no path (" + url + ")";
      return std::nullopt;
    }
    rest.resize(slash);
  }
  // Searching from the end keeps the colons inside a bracketed IPv6 host out of the port.
  const std::size_t colon = rest.rfind(':');
  const std::string port = colon == std::string::npos ? "" : rest.substr(colon + 1);
  // The order matters: std::stoul throws on text without digits, so the emptiness, length and
  // digit checks run first. Five digits at most also keep the number within its range.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(port) == 0 || std::stoul(port) > 65535) {
    why = "the server address needs a port, as in http://127.0.0.1:8390 (" + url + ")";
    return std::nullopt;
  }
  std::string host = rest.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  boost::system::error_code error;
  const asio::ip::address ip = host == "localhost" ? asio::ip::address(asio::ip::address_v4::loopback())
                                                   : asio::ip::make_address(host, error);
  if (error) {
    why = "the server host must be a loopback address or localhost; names are not looked up (" + host + ")";
    return std::nullopt;
  }
  if (!ip.is_loopback()) {
    why = "refusing " + host + ": the load generator only sends to loopback addresses (127.0.0.0/8, ::1)";
    return std::nullopt;
  }
  const auto number = static_cast<unsigned short>(std::stoul(port));
  return ServerAddress(asio::ip::tcp::endpoint(ip, number), rest);
}

std::optional<std::vector<ServerAddress>> ServerAddress::ParseList(const std::string& urls, std::string& why) {
  std::vector<ServerAddress> servers;
  std::size_t start = 0;
  // The <= passes an empty list, or the empty piece after a trailing comma, to Parse, which
  // refuses it. After the last piece start is size + 1, which ends the loop.
  while (start <= urls.size()) {
    const std::size_t comma = std::min(urls.find(',', start), urls.size());
    auto server = Parse(urls.substr(start, comma - start), why);
    if (!server) return std::nullopt;
    servers.push_back(*server);
    start = comma + 1;
  }
  return servers;
}

}  // namespace loadgen
