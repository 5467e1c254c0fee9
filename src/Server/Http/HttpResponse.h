#pragma once
#include <string>
#include <utility>
#include <vector>

namespace server {

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // further headers, such as Retry-After
  int code = 0;  // the error code of a failure (see ApiError), for the access log
};

}  // namespace server
