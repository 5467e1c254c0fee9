#include "SimulatedPlayer.h"

#include <nlohmann/json.hpp>

namespace loadgen {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {
// Far above any answer a healthy server gives under load; a request past it counts as an error.
constexpr std::chrono::seconds kRequestTimeout{10};
constexpr std::uint64_t kMaxReplyBytes = 8 * 1024 * 1024;
}  // namespace

SimulatedPlayer::SimulatedPlayer(asio::io_context& io, const ServerAddress& server, const Scenario& scenario,
                                 std::string deviceId, LoadStats& stats, RunLimits& limits, GrantBudget* grants)
    : m_server(server),
      m_scenario(scenario),
      m_deviceId(std::move(deviceId)),
      m_stats(stats),
      m_limits(limits),
      m_grants(scenario.PacesGrants() ? grants : nullptr),
      m_stream(io) {}

void SimulatedPlayer::SignIn() {
  m_phase = Phase::SignIn;
  if (m_scenario.NeedsSignIn() && m_limits.Take()) Send(RequestKind::SignIn);
}

// Call this once the sign-in chain has ended: a second chain beside a pending one would overwrite
// the request and parser in use.
void SimulatedPlayer::Play() {
  m_phase = Phase::Play;
  Next();
}

void SimulatedPlayer::Next() {
  if (m_phase == Phase::SignIn || !m_limits.Take()) return;
  // A player whose sign-in failed tries again before anything else.
  if (m_scenario.NeedsSignIn() && m_ticket.empty()) return Send(RequestKind::SignIn);
  RequestKind kind = m_scenario.KindAt(m_step++);
  if (kind == RequestKind::Function && m_grants != nullptr && !m_grants->TryTake()) {
    // No match's reward this round, and so no purchase paid with it.
    if (m_scenario.KindAt(m_step) == RequestKind::Purchase) ++m_step;
    kind = m_scenario.KindAt(m_step++);
  }
  Send(kind);
}

void SimulatedPlayer::Send(RequestKind kind) {
  m_kind = kind;
  m_request = m_scenario.Build(kind, m_deviceId, m_ticket, m_step);
  // Taken before connecting, so a request that has to open the connection counts that time in its
  // latency.
  m_started = std::chrono::steady_clock::now();
  if (!m_connected) return Connect();
  Write();
}

void SimulatedPlayer::Connect() {
  m_stream.expires_after(kRequestTimeout);
  m_stream.async_connect(m_server.endpoint(), [this](beast::error_code error) {
    if (error) return Fail("connect: " + error.message());
    beast::error_code ignored;
    m_stream.socket().set_option(asio::ip::tcp::no_delay(true), ignored);
    m_connected = true;
    // Bytes left over from the previous connection would otherwise be read as the start of the
    // next reply.
    m_buffer.clear();
    Write();
  });
}

void SimulatedPlayer::Write() {
  // This expiry covers the reply as well, since OnWritten does not renew it.
  m_stream.expires_after(kRequestTimeout);
  http::async_write(m_stream, m_request, [this](beast::error_code error, std::size_t) { OnWritten(error); });
}

void SimulatedPlayer::OnWritten(beast::error_code error) {
  if (error) return Fail("send: " + error.message());
  // A Beast parser reads a single message, so each reply needs a new one.
  m_parser.emplace();
  m_parser->body_limit(kMaxReplyBytes);
  http::async_read(m_stream, m_buffer, *m_parser,
                   [this](beast::error_code readError, std::size_t) { OnRead(readError); });
}

void SimulatedPlayer::OnRead(beast::error_code error) {
  if (error) return Fail("receive: " + error.message());
  if (m_kind == RequestKind::Function && m_grants != nullptr) m_grants->Answered();
  const Response& response = m_parser->get();
  bool ok = response.result_int() == 200;
  if (ok && m_kind == RequestKind::SignIn) {
    const nlohmann::json reply = nlohmann::json::parse(response.body(), nullptr, false);
    ok = reply.is_object() && reply.contains("SessionTicket") && reply["SessionTicket"].is_string();
    if (ok) m_ticket = reply["SessionTicket"].get<std::string>();
  }
  if (!ok) {
    m_stats.NoteFailure(m_kind, "HTTP " + std::to_string(response.result_int()) + " " + response.body().substr(0, 200));
  }
  m_stats.Record(m_kind, ok, ElapsedMicroseconds());
  if (!response.keep_alive()) Close();
  Next();
}

void SimulatedPlayer::Fail(const std::string& what) {
  if (m_kind == RequestKind::Function && m_grants != nullptr) m_grants->Answered();
  m_stats.NoteFailure(m_kind, what);
  m_stats.Record(m_kind, false, ElapsedMicroseconds());
  Close();
  Next();
}

void SimulatedPlayer::Close() {
  beast::error_code ignored;
  m_stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  m_stream.close();
  m_connected = false;
}

std::uint64_t SimulatedPlayer::ElapsedMicroseconds() const {
  const auto elapsed = std::chrono::steady_clock::now() - m_started;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

}  // namespace loadgen
