#pragma once
#include <cstdint>
#include <string>

#include "AttackRequests.h"
#include "Scenario.h"

namespace loadgen {

struct LoadOptions {
  std::string server;  // http://HOST:PORT[,http://HOST:PORT...], loopback only
  int players = 16;
  double seconds = 10.0;
  LoadRoute route = LoadRoute::Play;
  int grantsPerMinute = 30;  // the play route's grants per account a minute: the shipped title's limit
  int threads = 4;
  std::int64_t maxRequests = 50'000'000;
  int serverPid = 0;  // 0: the server's memory is not read
  AttackKind attack = AttackKind::None;
  int attackers = 0;  // 0: the attack's own default
  double settleSeconds = 0;  // after the run, before the server's memory is read again
  bool oneAccount = false;   // every player signs in as the same account (many sessions, one wallet)
};

}  // namespace loadgen
