// Many connections charging and granting one wallet at once: no update is lost, the balance
// never goes below zero, and the ledger adds up to the balance row by row.
#include <thread>

#include "Server/Storage/DbPool.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

using WalletConcurrency = ServerTest;

// One ledger entry: the currency, the signed change, and the balance of that currency once the
// change is applied.
struct LedgerRow {
  std::string code;
  std::int64_t delta;
  std::int64_t after;
};

// Reads through its own connection, apart from the service's pool, so it sees only what was
// committed. Columns are taken by position: currency, change, resulting balance.
std::vector<LedgerRow> Ledger(const server::ServerConfig& config, const std::string& playerId) {
  auto database = server::OpenDatabase(config.DatabaseUrl());
  EXPECT_TRUE(database.ok());
  server::DbPool pool(std::shared_ptr<server::Database>(std::move(database.value())), 1);
  auto rows = pool.Transact(server::TxMode::Read, [&](server::DbConnection& db) { return db.Run("ledger.inOrder", {playerId}); });
  EXPECT_TRUE(rows.ok());
  std::vector<LedgerRow> ledger;
  for (const auto& row : rows->rows) ledger.push_back({row.Text(0), row.Int(1), row.Int(2)});
  return ledger;
}

// 160 charges of 7 compete for 1000 gold. 142 of them fit and take 994, the other 18 must be
// refused, and 6 gold remains. A lost update would let more charges through or leave a different
// balance.
TEST_P(WalletConcurrency, ConcurrentChargesNeverOverdrawAndLoseNothing) {
  const Player player = NewPlayer();
  constexpr int kThreads = 16;
  constexpr int kChargesEach = 10;
  std::atomic<int> charged{0};
  std::atomic<int> refused{0};
  std::atomic<int> other{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      server::HttpClient own("127.0.0.1", service->port());
      const nlohmann::json body = {{"FunctionName", "substractVC"}, {"FunctionParameter", {{"amount", 7}, {"currency", "GD"}}}};
      for (int i = 0; i < kChargesEach; ++i) {
        auto reply = own.Post("/v1/functions/execute", body, player.ticket);
        if (reply && reply->status == 200) {
          ++charged;
        } else if (reply && reply->Json()["code"] == 1059) {
          ++refused;
        } else {
          ++other;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Failed connections and unexpected replies land in this counter, so it must be zero for the two
  // exact counts below to hold.
  EXPECT_EQ(other.load(), 0);
  EXPECT_EQ(charged.load(), 1000 / 7) << "exactly as many charges as the balance allows";
  EXPECT_EQ(refused.load(), kThreads * kChargesEach - 1000 / 7);
  EXPECT_EQ(Balance(player, "GD"), 1000 % 7);
}

TEST_P(WalletConcurrency, MixedGrantsAndChargesAddUpInTheLedger) {
  const Player player = NewPlayer();
  std::vector<std::thread> threads;
  std::atomic<int> grants{0};
  std::atomic<int> charges{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      server::HttpClient own("127.0.0.1", service->port());
      for (int i = 0; i < 12; ++i) {
        // Each thread alternates, and odd threads start with a charge, so both kinds overlap. That
        // makes at most 48 grants and 48 charges; the charges total 240, which the opening 1000
        // always covers.
        const bool grant = (t + i) % 2 == 0;
        const nlohmann::json body = {
            {"FunctionName", grant ? "giftGold" : "substractVC"},
            {"FunctionParameter", grant ? nlohmann::json{{"amount", 3}, {"reason", "t"}}
                                        : nlohmann::json{{"amount", 5}, {"currency", "GD"}}}};
        auto reply = own.Post("/v1/functions/execute", body, player.ticket);
        // Only accepted calls are counted, so the expected balance follows from what the server
        // confirmed.
        if (reply && reply->status == 200) ++(grant ? grants : charges);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const std::int64_t balance = Balance(player, "GD");
  EXPECT_EQ(balance, 1000 + 3 * grants - 5 * charges);

  // Sums start at zero for each currency, so the first row of each has to record the opening
  // amount itself. That is why EG must come to 10 although no call here touches it.
  std::map<std::string, std::int64_t> running;
  for (const LedgerRow& row : Ledger(config, player.id)) {
    running[row.code] += row.delta;
    EXPECT_EQ(running[row.code], row.after) << "each row's balance follows from the one before";
    EXPECT_GE(row.after, 0);
  }
  EXPECT_EQ(running["GD"], balance);
  EXPECT_EQ(running["EG"], 10);
}

// Energy goes 10, then 6 after spending 4, 8 after 25 minutes of recharge, and 7 after spending 1.
TEST_P(WalletConcurrency, RechargeIsWrittenToTheLedgerWhenItIsSpent) {
  const Player player = NewPlayer();
  ASSERT_EQ(Run(player, "consumeEnergy", {{"amount", 4}, {"reason", "x"}}).status, 200);
  clock->AdvanceSeconds(25 * 60);
  ASSERT_EQ(Run(player, "consumeEnergy", {{"amount", 1}, {"reason", "x"}}).status, 200);
  std::int64_t energy = 0;
  bool sawRecharge = false;
  for (const LedgerRow& row : Ledger(config, player.id)) {
    if (row.code != "EG") continue;
    energy += row.delta;
    EXPECT_EQ(energy, row.after);
    // The recharge needs a row of its own: merged with the charge of 1 it would show as a change
    // of 1, and no row of 2 would be found.
    if (row.delta == 2) sawRecharge = true;
  }
  EXPECT_TRUE(sawRecharge);
  EXPECT_EQ(energy, 7);
  EXPECT_EQ(Balance(player, "EG"), 7);
}

PAIRLY_BOTH_BACKENDS(WalletConcurrency);

}  // namespace
}  // namespace pairly_test
