#pragma once
// A whole run: a few threads, each with its own io_context driving its share of the players'
// connections. All players sign in first; then the clock starts and they play until the
// deadline or the request budget ends.
#include "LoadOptions.h"
#include "LoadStats.h"
#include "ServerAddress.h"

namespace loadgen {

struct RunFigures {
  LoadStats stats;
  double signInSeconds = 0;
  double playSeconds = 0;
};

class LoadRun {
 public:
  static RunFigures Run(const LoadOptions& options, const ServerAddress& server);
};

}  // namespace loadgen
