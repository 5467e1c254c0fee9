#pragma once
// One plain TCP connection to the service on which a test writes bytes exactly as it wants
// (malformed, half-sent, never finished) and reads what comes back. Every read gives up after
// a few seconds, so a server that never answers fails the test instead of hanging it.
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace pairly_test {

struct RawReply {
  int status = 0;
  std::string body;
  std::size_t contentLength = 0;  // as the header says (for HEAD, what a GET would carry)
  bool keepAlive = true;
  std::map<std::string, std::string> headers;  // by lower-case name; a repeated field keeps its last value
  std::string Header(const std::string& lowerName) const {
    const auto found = headers.find(lowerName);
    return found == headers.end() ? std::string() : found->second;
  }
  nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
  int code() const {
    const nlohmann::json json = Json();
    return json.is_object() && json.contains("code") && json["code"].is_number() ? json["code"].get<int>() : 0;
  }
};

class RawConnection {
 public:
  explicit RawConnection(unsigned short port, int timeoutSeconds = 5);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the server has closed or reset the connection, or stopped reading for a while.
  bool Write(const std::string& bytes);
  // The next answer; nothing if the connection ended or no answer came in time. An answer to a
  // HEAD request has no body, whatever its Content-Length says.
  std::optional<RawReply> Read(bool toHead = false);
  // True when the server closes the connection (end of stream or reset) before the timeout.
  bool ClosedByServer();

  static std::string Request(const std::string& method, const std::string& target, const std::string& fields = {},
                             const std::string& body = {});

 private:
  // Reads more into m_pending; false at the end of the stream, an error or the timeout.
  bool Receive();

  int m_socket = -1;
  int m_timeoutMs;
  std::string m_pending;
};

}  // namespace pairly_test
