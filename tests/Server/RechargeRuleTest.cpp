// The recharge rule alone: what a stored balance and its last update are worth at a given time.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Server/Services/RechargeRule.h"

namespace pairly_test {
namespace {

constexpr std::int64_t kPeriodMs = 600'000;
constexpr std::int64_t kT = 1'710'237'600'000;  // the last update in most cases

server::CurrencyDef Energy() {
  server::CurrencyDef energy;
  energy.code = "EG";
  energy.initialDeposit = 10;
  energy.rechargeMax = 10;
  energy.rechargePeriodSeconds = 600;
  return energy;
}

server::CurrencyDef Gold() {
  server::CurrencyDef gold;
  gold.code = "GD";
  gold.initialDeposit = 1000;
  return gold;
}

TEST(RechargeRule, EachCaseGivesItsBalanceAndLastUpdate) {
  constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* what;
    server::CurrencyDef currency;
    std::int64_t amount;
    std::int64_t updatedAtMs;
    std::int64_t nowMs;
    server::RechargeRule::Outcome expected;
  };
  const Case cases[] = {
      {"full: nothing added, the clock restarts now", Energy(), 10, kT, kT + 5 * kPeriodMs, {10, kT + 5 * kPeriodMs, 0, 0}},
      {"above the maximum (a grant): kept, not cut", Energy(), 15, kT, kT + 3 * kPeriodMs, {15, kT + 3 * kPeriodMs, 0, 0}},
      {"empty, no time passed", Energy(), 0, kT, kT, {0, kT, 0, kT + kPeriodMs}},
      {"one millisecond short of a unit", Energy(), 0, kT, kT + kPeriodMs - 1, {0, kT, 0, kT + kPeriodMs}},
      {"exactly one period", Energy(), 0, kT, kT + kPeriodMs, {1, kT + kPeriodMs, 1, kT + 2 * kPeriodMs}},
      {"partial period kept", Energy(), 3, kT, kT + 2 * kPeriodMs + 250'000,
       {5, kT + 2 * kPeriodMs, 2, kT + 3 * kPeriodMs}},
      {"reaches the maximum exactly", Energy(), 7, kT, kT + 3 * kPeriodMs, {10, kT + 3 * kPeriodMs, 3, 0}},
      {"never above the maximum", Energy(), 7, kT, kT + 3 * kPeriodMs + 1, {10, kT + 3 * kPeriodMs + 1, 3, 0}},
      {"empty for a day", Energy(), 0, kT, kT + 144 * kPeriodMs, {10, kT + 144 * kPeriodMs, 10, 0}},
      {"clock set back: the last update counts as now", Energy(), 4, kT, kT - 3'600'000,
       {4, kT - 3'600'000, 0, kT - 3'600'000 + kPeriodMs}},
      {"no recharge configured", Gold(), 0, kT, kT + 1000 * kPeriodMs, {0, kT + 1000 * kPeriodMs, 0, 0}},
      {"a gap as long as the clock allows", Energy(), 2, std::numeric_limits<std::int64_t>::min(), kFar, {10, kFar, 8, 0}},
      {"a last update from time zero", Energy(), 2, 0, kT, {10, kT, 8, 0}},
  };
  for (const Case& c : cases) {
    const auto got = server::RechargeRule::Apply(c.currency, c.amount, c.updatedAtMs, c.nowMs);
    EXPECT_EQ(got.amount, c.expected.amount) << c.what;
    EXPECT_EQ(got.updatedAtMs, c.expected.updatedAtMs) << c.what;
    EXPECT_EQ(got.added, c.expected.added) << c.what;
    EXPECT_EQ(got.nextAtMs, c.expected.nextAtMs) << c.what;
  }
}

TEST(RechargeRule, ReadingAgainLaterGivesWhatOneLongerReadGives) {
  // Stored after each read, the kept partial period makes many short waits add up to one long one.
  const server::CurrencyDef energy = Energy();
  std::int64_t amount = 1;
  std::int64_t updated = kT;
  std::int64_t now = kT;
  for (int step = 0; step < 17; ++step) {
    now += 170'000;
    const auto got = server::RechargeRule::Apply(energy, amount, updated, now);
    amount = got.amount;
    updated = got.updatedAtMs;
  }
  EXPECT_EQ(amount, server::RechargeRule::Apply(energy, 1, kT, now).amount);
  EXPECT_EQ(amount, 1 + 17 * 170'000 / kPeriodMs);
}

}  // namespace
}  // namespace pairly_test
