#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace pairly_test {

namespace {

// The unsigned char parameter matters: tolower is undefined for negative values, which a plain
// char can hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

RawConnection::RawConnection(unsigned short port, int timeoutSeconds) : m_timeoutMs(timeoutSeconds * 1000) {
  m_socket = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(m_socket);
    m_socket = -1;
  }
}

RawConnection::~RawConnection() {
  if (m_socket >= 0) close(m_socket);
}

bool RawConnection::Write(const std::string& bytes) {
  std::size_t sent = 0;
  while (m_socket >= 0 && sent < bytes.size()) {
    pollfd ready{m_socket, POLLOUT, 0};
    if (poll(&ready, 1, m_timeoutMs) <= 0) return false;
    // send may take only part of the bytes, so the loop goes on from `sent`. MSG_NOSIGNAL turns a
    // write to a closed connection into an error; otherwise SIGPIPE would end the test process.
    const ssize_t n = send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return m_socket >= 0;
}

bool RawConnection::Receive() {
  if (m_socket < 0) return false;
  pollfd ready{m_socket, POLLIN, 0};
  if (poll(&ready, 1, m_timeoutMs) <= 0) return false;
  char chunk[16 * 1024];
  const ssize_t n = recv(m_socket, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  m_pending.append(chunk, static_cast<std::size_t>(n));
  return true;
}

std::optional<RawReply> RawConnection::Read(bool toHead) {
  std::size_t headerEnd = 0;
  while ((headerEnd = m_pending.find("\r\n\r\n")) == std::string::npos) {
    if (!Receive()) return std::nullopt;
  }
  std::istringstream header(m_pending.substr(0, headerEnd));
  m_pending.erase(0, headerEnd + 4);
  RawReply reply;
  std::string version;
  std::string line;
  header >> version >> reply.status;
  std::getline(header, line);
  while (std::getline(header, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = Lower(line.substr(0, colon));
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    if (!value.empty() && value.back() == '\r') value.pop_back();
    reply.headers[name] = value;
    if (name == "content-length") reply.contentLength = std::stoul(value);
    if (name == "connection") reply.keepAlive = Lower(value) != "close";
  }
  const bool bodiless = toHead || reply.status < 200;
  if (bodiless) return reply;
  while (m_pending.size() < reply.contentLength) {
    if (!Receive()) return std::nullopt;
  }
  reply.body = m_pending.substr(0, reply.contentLength);
  m_pending.erase(0, reply.contentLength);
  return reply;
}

bool RawConnection::ClosedByServer() {
  if (m_socket < 0) return true;
  for (;;) {
    pollfd ready{m_socket, POLLIN, 0};
    if (poll(&ready, 1, m_timeoutMs) <= 0) return false;  // still open after the timeout
    char chunk[16 * 1024];
    // Data that still arrives is thrown away; only end of stream or an error counts as closed.
    if (recv(m_socket, chunk, sizeof chunk, 0) <= 0) return true;
  }
}

// Each entry in `fields` must bring its own "\r\n", as in "A: b\r\n". An empty body gets no
// Content-Length.
std::string RawConnection::Request(const std::string& method, const std::string& target, const std::string& fields,
                                   const std::string& body) {
  std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields;
  if (!body.empty()) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return text + "\r\n" + body;
}

}  // namespace pairly_test
