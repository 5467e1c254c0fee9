#pragma once
// The most write transactions SQLite itself does on this machine, to set the server's figures
// beside: one connection in a tight loop, with the server's settings (WAL journal,
// synchronous=NORMAL, foreign keys), each transaction shaped like a wallet change (update one
// balance row, append one ledger row) on prepared statements.
#include <cstdint>
#include <optional>
#include <string>

namespace loadgen {

struct CeilingFigures {
  std::int64_t transactions = 0;
  double seconds = 0;
};

class SqliteCeiling {
 public:
  // In a new database file in `folder`, removed afterwards. Empty, with `why` set, on failure.
  static std::optional<CeilingFigures> Measure(const std::string& folder, double seconds, std::string& why);
};

}  // namespace loadgen
