#pragma once
// A whole run: a few threads, each with its own io_context driving its share of the players'
// connections, players spread over one or more servers. All players sign in first; then the clock starts and they play until the
// deadline or the request budget ends; an attack, if any, runs during that time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Attack.h"
#include "LoadOptions.h"
#include "LoadStats.h"
#include "ServerAddress.h"

namespace loadgen {

struct RunFigures {
  LoadStats stats;                  // every server's together
  std::vector<LoadStats> byServer;  // in the order the servers were given
  std::vector<std::string> serverNames;  // HOST:PORT of each
  double signInSeconds = 0;
  double playSeconds = 0;
  std::optional<std::uint64_t> playResidentMaxKb;  // the server's, sampled while the players played
  std::optional<AttackFigures> attack;
};

class LoadRun {
 public:
  // The players are dealt to the servers in turn (player i to server i mod the number of
  // servers). `attack`, when given, runs beside the players while they play (not while they
  // sign in).
  static RunFigures Run(const LoadOptions& options, const std::vector<ServerAddress>& servers,
                        Attack* attack = nullptr);
};

}  // namespace loadgen
