#pragma once
// One keep-alive HTTP/1.1 connection. It waits for a request (the idle timeout), reads its header
// (the header timeout and size limits), decides from the header alone whether the body is worth
// receiving — the route's size limit, the budget of bodies in flight, and for routes that need a
// ticket or a valid upload address a check on a worker — reads the body piece by piece (a body
// that stalls or drags on is dropped), hands the request to a worker and writes the answer on its
// own strand, then waits for the next request. No thread waits on a connection. A request that
// is refused before or during its body, or is not well-formed HTTP, is answered and the
// connection closed.
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Server/Http/BodyBudget.h"
#include "Server/Http/HttpHost.h"
#include "Server/Http/HttpRequest.h"
#include "Server/Http/HttpResponse.h"

namespace server {

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(boost::asio::ip::tcp::socket socket, HttpHost host, std::string peer);
  ~Connection();
  void Start();
  // Instead of Start, for a connection past the limit: answers `response` at once and closes.
  void StartRefused(HttpResponse response);
  // From any thread: closes now if idle, or right after the answer being prepared.
  void Close();

 private:
  void WaitForRequest();
  void ReadHeader();
  void OnHeader(boost::beast::error_code error);
  std::shared_ptr<HttpRequest> RequestFromHeader() const;
  // Whether bytes of the body are still to come from the peer (not all read with the header).
  bool BodyStillArriving() const;
  void AdmitBody();
  void ReserveBody();
  // A peer that asked to hear first ("Expect: 100-continue") is told to send its body.
  void InviteBody();
  void ReadBody();
  void ReadBodyPiece();
  void OnBodyPiece(boost::beast::error_code error);
  void Dispatch();
  // The client's address: the peer's, or the one a trusted proxy names.
  std::string ClientAddress() const;
  // Answers and closes: the request cannot go on, and the rest of it may still be on the wire.
  void Refuse(HttpResponse response);
  void Write(HttpResponse response);
  void OnWritten(boost::beast::error_code error);
  void Shutdown();
  // After refusing a request: stop sending, read and drop what the peer is still sending for a
  // moment, then close, so the peer gets to read the answer instead of a reset.
  void Linger();
  void OnLingerRead(boost::beast::error_code error, std::size_t bytes);

  boost::beast::tcp_stream m_stream;
  boost::beast::flat_buffer m_buffer;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> m_parser;
  std::shared_ptr<HttpRequest> m_request;
  std::size_t m_bodyLimit = 0;
  std::optional<BodyBudget::Reservation> m_reservation;
  std::chrono::steady_clock::time_point m_bodyDeadline;
  boost::beast::http::response<boost::beast::http::string_body> m_response;
  boost::beast::http::response<boost::beast::http::empty_body> m_continue;
  HttpHost m_host;
  bool m_keepAlive = true;
  bool m_headRequest = false;
  bool m_busy = false;
  bool m_closing = false;
  bool m_lingerAfterWrite = false;
  std::size_t m_lingered = 0;
  std::vector<char> m_scratch;  // only while lingering
  const std::string m_peer;  // the peer's IP address
  bool m_servedOne = false;  // a request has arrived on this connection
};

}  // namespace server
