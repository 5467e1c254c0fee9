// Many connections charging and granting one wallet at once: no update is lost, the balance
// never goes below zero, and the ledger adds up to the balance row by row. Writes that share a
// commit still each get their own answer, their own ledger row and their own refusal.
#include <map>
#include <mutex>
#include <set>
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

// Sixteen connections at once on one wallet: grants past the minute's limit, charges past the
// balance, and keyed grants sent by two connections at the same time. Every amount is different,
// so each answer can be found in the ledger.
TEST_P(WalletConcurrency, WritesSharingACommitEachKeepTheirOwnAnswerAndRefusal) {
  const Player player = NewPlayer();
  constexpr int kThreads = 16;
  constexpr int kEach = 8;
  struct Answer {
    std::int64_t amount;  // signed, as the ledger writes it
    int status;
    int code;
    std::int64_t balance;
    std::string body;
  };
  std::mutex mutex;
  std::vector<Answer> unkeyed;
  std::map<std::string, std::vector<Answer>> keyed;  // both twins' answers per key
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      server::HttpClient own("127.0.0.1", service->port());
      for (int i = 0; i < kEach; ++i) {
        const int kind = i % 4;  // 0: grant, 2: keyed grant shared with the twin thread, 1 and 3: charge
        const bool grant = kind == 0 || kind == 2;
        const std::int64_t amount = kind == 2 ? 100 + kThreads * kEach + (t / 2) * kEach + i
                                              : (grant ? 100 : 1000) + t * kEach + i;
        const nlohmann::json body = {
            {"FunctionName", grant ? "giftGold" : "substractVC"},
            {"FunctionParameter", grant ? nlohmann::json{{"amount", amount}, {"reason", "one wallet"}}
                                        : nlohmann::json{{"amount", amount}, {"currency", "GD"}}}};
        const std::string key = kind == 2 ? "twin-" + std::to_string(t / 2) + "-" + std::to_string(i) : "";
        server::HttpHeaders headers;
        if (!key.empty()) headers.push_back({"Idempotency-Key", key});
        auto reply = own.Send("POST", "/v1/functions/execute", body.dump(), player.ticket, "application/json", headers);
        ASSERT_TRUE(reply.ok());
        const nlohmann::json json = reply->Json();
        Answer answer{grant ? amount : -amount, reply->status, json.value("code", 0),
                      reply->status == 200 ? json["FunctionResult"]["Balance"].get<std::int64_t>() : -1, reply->body};
        std::lock_guard lock(mutex);
        (key.empty() ? unkeyed : keyed[key]).push_back(answer);
      }
    });
  }
  for (auto& thread : threads) thread.join();

  // What was granted or charged, once per key; each answer is a success or the request's own refusal.
  std::multiset<std::pair<std::int64_t, std::int64_t>> answered;  // (amount, balance after)
  int grants = 0;
  int grantRefusals = 0;
  int chargeRefusals = 0;
  const auto count = [&](const Answer& answer) {
    if (answer.status == 200) {
      answered.insert({answer.amount, answer.balance});
      if (answer.amount > 0) ++grants;
    } else if (answer.amount > 0) {
      EXPECT_EQ(answer.code, 4043) << answer.body;
      ++grantRefusals;
    } else {
      EXPECT_EQ(answer.code, 1059) << answer.body;
      ++chargeRefusals;
    }
  };
  for (const Answer& answer : unkeyed) count(answer);
  for (const auto& [key, twins] : keyed) {
    ASSERT_EQ(twins.size(), 2u);
    const bool paid = twins[0].status == 200 || twins[1].status == 200;
    if (twins[0].status == 200 && twins[1].status == 200) {
      EXPECT_EQ(twins[0].body, twins[1].body) << key << ": the repeat gets the first answer";
    }
    count(twins[0].status == 200 || !paid ? twins[0] : twins[1]);
  }
  EXPECT_EQ(grants, 30) << "the title's grants a minute, however many arrive at once";
  EXPECT_GT(grantRefusals, 0);
  EXPECT_GT(chargeRefusals, 0);

  std::multiset<std::pair<std::int64_t, std::int64_t>> ledger;
  std::int64_t running = 0;
  bool deposit = true;  // the account's first row
  for (const LedgerRow& row : Ledger(config, player.id)) {
    if (row.code != "GD") continue;
    running += row.delta;
    EXPECT_EQ(running, row.after);
    EXPECT_GE(row.after, 0);
    if (!deposit) ledger.insert({row.delta, row.after});
    deposit = false;
  }
  EXPECT_EQ(ledger, answered) << "one ledger row per change answered, with the balance its answer gave";
  EXPECT_EQ(Balance(player, "GD"), running);
}

PAIRLY_BOTH_BACKENDS(WalletConcurrency);

}  // namespace
}  // namespace pairly_test
