#include "Platform/Backend/HttpConnection.h"

// Both forms of the connection (the desktop's and the browser's) split addresses the same way.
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

}  // namespace platform
