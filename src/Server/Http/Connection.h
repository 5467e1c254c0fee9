#pragma once
// One keep-alive HTTP/1.1 connection. It reads a request header, sizes the body limit for that
// route, reads the body, hands the request to a worker and writes the answer on its own strand,
// then reads the next request. No thread waits on a connection.
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <memory>
#include <optional>

#include "Server/Http/HttpHost.h"
#include "Server/Http/HttpResponse.h"

namespace server {

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(boost::asio::ip::tcp::socket socket, HttpHost host);
  ~Connection();
  void Start();
  // From any thread: closes now if idle, or right after the answer being prepared.
  void Close();

 private:
  void ReadHeader();
  void OnHeader(boost::beast::error_code error);
  void OnBody(boost::beast::error_code error);
  void Dispatch();
  void Write(HttpResponse response);
  void OnWritten(boost::beast::error_code error);
  void Shutdown();
  // After refusing a body that is too large: stop sending, read and drop what the peer is still
  // sending for a moment, then close, so the peer gets to read the answer instead of a reset.
  void Linger();
  void OnLingerRead(boost::beast::error_code error, std::size_t bytes);

  boost::beast::tcp_stream m_stream;
  boost::beast::flat_buffer m_buffer;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> m_parser;
  boost::beast::http::response<boost::beast::http::string_body> m_response;
  HttpHost m_host;
  bool m_keepAlive = true;
  bool m_busy = false;
  bool m_closing = false;
  bool m_lingerAfterWrite = false;
  std::size_t m_lingered = 0;
  std::array<char, 16 * 1024> m_scratch{};
};

}  // namespace server
