#include "Platform/Backend/HttpConnection.h"

#include <cctype>
#include <cstdio>
#include <string>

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

namespace {

// The host of an origin ("http://[::1]:8390" -> "::1"), lower case.
std::string HostOf(std::string_view origin) {
  std::string_view rest = origin.substr(origin.find("://") + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  std::string_view host = rest;
  if (!rest.empty() && rest.front() == '[') {
    host = rest.substr(1, rest.find(']') == std::string_view::npos ? std::string_view::npos : rest.find(']') - 1);
  } else if (const std::size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
  }
  std::string lower(host);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool IsLoopback(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8, written as four decimal numbers.
  int parts[4];
  char end = 0;
  if (std::sscanf(host.c_str(), "%d.%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &parts[3], &end) != 4) return false;
  for (const int part : parts) {
    if (part < 0 || part > 255) return false;
  }
  return parts[0] == 127;
}

}  // namespace

std::string HttpAddress::Refusal(std::string_view url) {
  const auto address = Parse(url);
  if (!address) return "not an http:// or https:// address: " + std::string(url);
  if (address->origin.rfind("https://", 0) == 0) return {};
  if (IsLoopback(HostOf(address->origin))) return {};
  return "plain http:// is only for a service on this machine (127.0.0.1, localhost, ::1); use https:// for " +
         address->origin;
}

}  // namespace platform
