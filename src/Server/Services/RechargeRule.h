#pragma once
// The energy-style recharge of a currency: one unit per period up to a maximum, computed from the
// balance's last update whenever it is read or changed. Both storage paths and every read use this
// one rule; the database only keeps the amount and the time it was last brought up to date.
#include <cstdint>

#include "Server/Seed/TitleConfig.h"

namespace server {

class RechargeRule {
 public:
  struct Outcome {
    std::int64_t amount;       // the balance with the recharge built up
    std::int64_t updatedAtMs;  // what to store beside it: moves on by whole periods, keeping a partial one
    std::int64_t added;        // units the recharge gave, for the ledger
    std::int64_t nextAtMs;     // when the next unit arrives; 0 while full or for a currency without recharge
  };

  // A balance at or above the maximum (grants may take it there) does not recharge, and its clock
  // restarts at `nowMs`, so spending from full waits a whole period. A last update later than
  // `nowMs` (the clock was set back) counts as now rather than holding the recharge until the
  // clock catches up, which after a date moved by hand could be months.
  static Outcome Apply(const CurrencyDef& currency, std::int64_t amount, std::int64_t updatedAtMs,
                       std::int64_t nowMs);
};

}  // namespace server
