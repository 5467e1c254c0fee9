#include "Attacker.h"

#include <boost/asio/write.hpp>

namespace loadgen {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {
// Longer than the server lets an unfinished request wait, so its own timeouts decide.
constexpr std::chrono::seconds kAnswerTimeout{120};
constexpr std::chrono::milliseconds kReconnectPause{100};
}  // namespace

Attacker::Attacker(asio::io_context& io, const ServerAddress& server, AttackKind kind, const AttackRequests& requests,
                   Attack::Tally& tally, unsigned seed)
    : m_server(server), m_kind(kind), m_requests(requests), m_tally(tally), m_random(seed), m_stream(io), m_pause(io) {}

void Attacker::Start() { Connect(); }

void Attacker::Stop() {
  m_stopped = true;
  m_pause.cancel();
  beast::error_code ignored;
  m_stream.socket().close(ignored);
}

void Attacker::Connect() {
  if (m_stopped) return;
  m_buffer.clear();
  m_stream.expires_after(std::chrono::seconds(10));
  m_stream.async_connect(m_server.endpoint(), [self = shared_from_this()](beast::error_code error) {
    if (error) return self->Reconnect();
    self->Write();
  });
}

void Attacker::Write() {
  if (m_stopped) return;
  m_request = m_requests.Make(m_kind, m_random);
  m_tally.sent.fetch_add(1, std::memory_order_relaxed);
  m_stream.expires_after(kAnswerTimeout);
  asio::async_write(m_stream, asio::buffer(m_request.bytes), [self = shared_from_this()](beast::error_code, std::size_t) {
    // Even a write the server cut short may have been answered first.
    self->Read();
  });
}

void Attacker::Read() {
  if (m_stopped) return;
  m_parser.emplace();
  m_parser->body_limit(16 << 20);
  m_parser->skip(m_request.head);
  http::async_read(m_stream, m_buffer, *m_parser,
                   [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
}

void Attacker::OnRead(beast::error_code error) {
  if (m_stopped) return;
  if (error) {
    m_tally.unanswered.fetch_add(1, std::memory_order_relaxed);
    return Reconnect();
  }
  const unsigned status = m_parser->get().result_int();
  m_tally.byClass[std::min<unsigned>(status / 100, 5)].fetch_add(1, std::memory_order_relaxed);
  if (!m_parser->get().keep_alive()) return Reconnect();
  Write();
}

void Attacker::Reconnect() {
  if (m_stopped) return;
  beast::error_code ignored;
  m_stream.socket().close(ignored);
  m_pause.expires_after(kReconnectPause);
  m_pause.async_wait([self = shared_from_this()](beast::error_code error) {
    if (!error) self->Connect();
  });
}

}  // namespace loadgen
