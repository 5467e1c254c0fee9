#pragma once
// One attacking connection: writes a request's bytes, waits for an answer or the close, counts
// it, and goes on with the next (on a new connection when the server closed this one).
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <memory>
#include <optional>
#include <random>

#include "Attack.h"

namespace loadgen {

class Attacker : public std::enable_shared_from_this<Attacker> {
 public:
  Attacker(boost::asio::io_context& io, const ServerAddress& server, AttackKind kind, const AttackRequests& requests,
           Attack::Tally& tally, unsigned seed);
  void Start();
  void Stop();

 private:
  void Connect();
  void Write();
  void Read();
  void OnRead(boost::beast::error_code error);
  // After a closed connection: a moment's pause, so a refused attacker does not spin.
  void Reconnect();

  const ServerAddress& m_server;
  AttackKind m_kind;
  const AttackRequests& m_requests;
  Attack::Tally& m_tally;
  std::mt19937 m_random;
  boost::beast::tcp_stream m_stream;
  boost::asio::steady_timer m_pause;
  boost::beast::flat_buffer m_buffer;
  std::optional<boost::beast::http::response_parser<boost::beast::http::string_body>> m_parser;
  AttackRequest m_request;
  bool m_stopped = false;
};

}  // namespace loadgen
