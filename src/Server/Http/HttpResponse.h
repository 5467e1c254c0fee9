#pragma once
#include <string>

namespace server {

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
};

}  // namespace server
