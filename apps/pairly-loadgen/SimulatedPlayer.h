#pragma once
// One simulated player on its own keep-alive connection: it signs in by device id, then sends
// its scenario's requests one after the other, each as soon as the last was answered, until the
// run's limits say stop. Everything runs on the io_context it was given; no thread waits on it.
// A failed request is counted and the connection opened afresh for the next one.
#include <boost/asio/io_context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <optional>
#include <string>

#include "GrantBudget.h"
#include "LoadStats.h"
#include "RunLimits.h"
#include "Scenario.h"
#include "ServerAddress.h"

namespace loadgen {

class SimulatedPlayer {
 public:
  SimulatedPlayer(boost::asio::io_context& io, const ServerAddress& server, const Scenario& scenario,
                  std::string deviceId, LoadStats& stats, RunLimits& limits, GrantBudget* grants);
  SimulatedPlayer(const SimulatedPlayer&) = delete;
  SimulatedPlayer& operator=(const SimulatedPlayer&) = delete;

  // The first phase: connect and sign in (nothing for the health route).
  void SignIn();
  // The timed phase.
  void Play();

 private:
  enum class Phase { SignIn, Play };
  using Response = boost::beast::http::response<boost::beast::http::string_body>;

  void Send(RequestKind kind);
  void Connect();
  void Write();
  void OnWritten(boost::beast::error_code error);
  void OnRead(boost::beast::error_code error);
  void Fail(const std::string& what);
  void Next();
  void Close();
  std::uint64_t ElapsedMicroseconds() const;

  const ServerAddress& m_server;
  const Scenario& m_scenario;
  std::string m_deviceId;
  LoadStats& m_stats;
  RunLimits& m_limits;
  GrantBudget* m_grants;  // the account's, when the scenario paces grants
  boost::beast::tcp_stream m_stream;
  boost::beast::flat_buffer m_buffer;
  std::optional<boost::beast::http::response_parser<boost::beast::http::string_body>> m_parser;
  HttpRequest m_request;
  RequestKind m_kind = RequestKind::SignIn;
  Phase m_phase = Phase::SignIn;
  bool m_connected = false;
  std::string m_ticket;
  std::uint64_t m_step = 0;
  std::chrono::steady_clock::time_point m_started;
};

}  // namespace loadgen
