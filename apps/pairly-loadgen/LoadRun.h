#pragma once
// A whole run: a few threads, each with its own io_context driving its share of the players'
// connections. All players sign in first; then the clock starts and they play until the
// deadline or the request budget ends; an attack, if any, runs during that time.
#include <cstdint>
#include <optional>
#include <vector>

#include "Attack.h"
#include "LoadOptions.h"
#include "LoadStats.h"
#include "ServerAddress.h"

namespace loadgen {

struct RunFigures {
  LoadStats stats;
  double signInSeconds = 0;
  double playSeconds = 0;
  std::optional<std::uint64_t> playResidentMaxKb;  // the server's, sampled while the players played
  std::optional<AttackFigures> attack;
};

class LoadRun {
 public:
  // `attack`, when given, runs beside the players while they play (not while they sign in).
  // Player i plays against servers[i % servers.size()] (several servers on one database).
  static RunFigures Run(const LoadOptions& options, const std::vector<ServerAddress>& servers, Attack* attack = nullptr);
};

}  // namespace loadgen
