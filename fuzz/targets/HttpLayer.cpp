// The service's HTTP layer: raw bytes sent to the real service over loopback, as any peer could
// send them, read by its connections (header and body limits, keep-alive, pipelined requests).
// The peer then ends its side; the service must answer what it read and close the connection.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzInput.h"
#include "FuzzService.h"

namespace {

class Peer {
 public:
  explicit Peer(unsigned short port) {
    // Every finished connection waits a while before its address pair is free again; at
    // thousands of connections a second one source address runs out, so they take turns among
    // loopback addresses, and wait for a free pair should all be taken.
    static unsigned turn = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
      m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
      if (m_socket < 0) fuzz::Broken("no socket");
      timeval wait{10, 0};
      ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      sockaddr_in source{};
      source.sin_family = AF_INET;
      source.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + (turn++ % 64));
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(port);
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&source), sizeof source) == 0 &&
          ::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return;
      }
      const int failure = errno;
      ::close(m_socket);
      if (failure != EADDRNOTAVAIL && failure != EADDRINUSE) {
        fuzz::Broken(("the service does not accept a connection: " + std::string(std::strerror(failure))).c_str());
      }
      ::usleep(10'000);
    }
    fuzz::Broken("no free loopback address pair to connect from");
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  ~Peer() { ::close(m_socket); }

  // False when the service closed before taking everything, which it may do.
  bool Send(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      const ssize_t sent = ::send(m_socket, data, size, MSG_NOSIGNAL);
      if (sent <= 0) return false;
      data += sent;
      size -= static_cast<std::size_t>(sent);
    }
    return true;
  }
  void EndSending() { ::shutdown(m_socket, SHUT_WR); }
  // Reads until the service closes; false when it kept the connection open past the wait.
  bool ReadUntilClosed() {
    char buffer[16 * 1024];
    for (;;) {
      const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
      if (got > 0) continue;
      if (got == 0) return true;
      return errno != EAGAIN && errno != EWOULDBLOCK;  // a reset also ends the connection
    }
  }

 private:
  int m_socket = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzService& service = fuzz::FuzzService::Get();
  Peer peer(service.service().port());
  if (peer.Send(data, size)) peer.EndSending();
  if (!peer.ReadUntilClosed()) fuzz::Broken("the service kept a connection open after its peer finished");
  return 0;
}
