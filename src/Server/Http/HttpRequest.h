#pragma once
// A request as the routes see it, free of the HTTP library's types.
#include <string>

namespace server {

struct HttpRequest {
  std::string method;  // "GET", "POST", "PUT", ...
  std::string path;    // without the query
  std::string query;   // after '?', undecoded
  std::string authorization;
  std::string contentType;
  std::string body;
  std::string remoteAddress;  // the peer's IP address, as text
};

}  // namespace server
