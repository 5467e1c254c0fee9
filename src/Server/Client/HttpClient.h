#pragma once
// A small blocking HTTP/1.1 client over one keep-alive connection (reopened when the server
// closed it): what the tests, the admin tooling and the load generator use to talk to a running
// service. Not thread-safe: one client per thread.
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Server/Result.h"

namespace server {

struct HttpReply {
  int status = 0;
  std::string contentType;
  std::string body;
  std::string retryAfter;  // the Retry-After header, if the server sent one
  std::map<std::string, std::string> headers;  // every header, by its name in lower case
  // The body as JSON; a discarded value when it is not JSON.
  nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
 public:
  HttpClient(std::string host, unsigned short port);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // A connection failure is ServiceUnavailable; any HTTP answer is a reply.
  Result<HttpReply> Send(const std::string& method, const std::string& target, const std::string& body,
                         const std::string& bearerToken = {}, const std::string& contentType = "application/json",
                         const HttpHeaders& headers = {});
  Result<HttpReply> Post(const std::string& target, const nlohmann::json& body, const std::string& bearerToken = {});
  void Disconnect();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace server
