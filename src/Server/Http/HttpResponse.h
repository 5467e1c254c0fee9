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
  int errorCode = 0;  // the code of an error answer (see ApiError), for the metrics and the access log
};

}  // namespace server
