#pragma once
// Attackers beside the simulated players: many connections on a thread of their own, each
// sending its attack's requests one after the other (reconnecting when the server closes) until
// the attack is stopped. They count what the server answered; the players' figures show what the
// attack cost everyone else.
#include <boost/asio/io_context.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AttackRequests.h"
#include "ServerAddress.h"

namespace loadgen {

struct AttackFigures {
  std::uint64_t sent = 0;
  std::uint64_t answered = 0;
  std::uint64_t unanswered = 0;  // the connection ended or timed out before an answer
  std::array<std::uint64_t, 6> byClass{};  // answers by status / 100
};

class Attacker;

class Attack {
 public:
  Attack(AttackKind kind, int connections, const ServerAddress& server);
  ~Attack();
  // Sets up what the attack needs (the wrong-password flood's account); false with `why` set.
  bool Prepare(std::string& why);
  void Start();
  AttackFigures Stop();

  struct Tally {
    std::atomic<std::uint64_t> sent{0};
    std::atomic<std::uint64_t> unanswered{0};
    std::array<std::atomic<std::uint64_t>, 6> byClass{};
  };

 private:
  AttackKind m_kind;
  int m_connections;
  const ServerAddress& m_server;
  std::string m_victimEmail;
  std::unique_ptr<AttackRequests> m_requests;
  boost::asio::io_context m_io{1};
  Tally m_tally;
  std::vector<std::shared_ptr<Attacker>> m_attackers;
  std::thread m_thread;
};

}  // namespace loadgen
