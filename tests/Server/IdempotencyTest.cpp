// Writes sent again with the same idempotency key: the repeat gets the first answer and changes
// nothing, also when the first answer was lost with the server that gave it (killed after its
// commit); the same key with another request is refused; refusals are kept like answers, server
// failures are not.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "PostgresCluster.h"
#include "RawConnection.h"
#include "Server/Storage/DbPool.h"
#include "ServerFixture.h"
#include "ServerProcess.h"

namespace pairly_test {
namespace {

// A default Keyed has status 0, which no HTTP answer carries, so a request that failed in
// transport cannot pass a status check.
struct Keyed {
  int status = 0;
  nlohmann::json body;
  bool replayed = false;
};

// The player's gold ledger rows of `delta`.
std::int64_t GoldRows(const std::string& url, const std::string& playerId, std::int64_t delta) {
  // Reads the ledger straight from the database, past the service, so a grant written twice shows
  // even if the balance looks right. On failure it returns -1, which cannot equal an expected
  // count; the explicit returns are needed because EXPECT_TRUE does not leave the function.
  auto database = server::OpenDatabase(url);
  EXPECT_TRUE(database.ok());
  if (!database) return -1;
  server::DbPool pool(std::shared_ptr<server::Database>(std::move(database.value())), 1);
  auto rows = pool.Transact(server::TxMode::Read, [&](server::DbConnection& db) { return db.Run("ledger.inOrder", {playerId}); });
  EXPECT_TRUE(rows.ok());
  if (!rows) return -1;
  return std::count_if(rows->rows.begin(), rows->rows.end(), [&](const server::DbRow& row) {
    return row.Text(0) == "GD" && row.Int(1) == delta;
  });
}

class IdempotencyTest : public ServerTest {
 protected:
  // Sessions outlive the keys' retention, so a test can step past it.
  void Configure(server::ServerConfig& settings) override { settings.sessionLifetimeSeconds = 7 * 24 * 60 * 60; }
  // A replay is recognised by the presence of the idempotent-replayed header; its value is not
  // looked at.
  Keyed PostKeyed(const std::string& path, const nlohmann::json& body, const Player& player, const std::string& key) {
    auto reply = client->Send("POST", path, body.dump(), player.ticket, "application/json", {{"Idempotency-Key", key}});
    EXPECT_TRUE(reply.ok());
    if (!reply) return {};
    return {reply->status, reply->Json(), reply->headers.contains("idempotent-replayed")};
  }
  // The amount is part of the body, so two calls with one key and different amounts are two
  // different requests under the same key.
  Keyed Gift(const Player& player, const std::string& key, std::int64_t amount = 100) {
    return PostKeyed("/v1/functions/execute",
                     {{"FunctionName", "giftGold"}, {"FunctionParameter", {{"amount", amount}, {"reason", "drill"}}}},
                     player, key);
  }
};

TEST_P(IdempotencyTest, ARepeatedWriteGetsTheFirstAnswerAndChangesNothing) {
  const Player player = NewPlayer();
  struct Case {
    const char* path;
    nlohmann::json body;
  };
  // The order matters: the gift of 700 lifts the balance from 1000 to 1700, without which the
  // purchase for 1500 would be refused.
  const Case cases[] = {
      {"/v1/functions/execute", {{"FunctionName", "giftGold"}, {"FunctionParameter", {{"amount", 700}, {"reason", ""}}}}},
      {"/v1/player/purchase", {{"ItemId", "BC_BLUE"}, {"VirtualCurrency", "GD"}, {"Price", 1500}}},
      {"/v1/player/data/update", {{"Data", {{"level", "3"}}}}},
      {"/v1/statistics/update", {{"Statistics", {{{"StatisticName", "LeaderboardEvent"}, {"Value", 1}}}}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A fresh key for each case, since a key used again with another request is refused.
    const std::string key = "key-" + std::to_string(++n);
    const Keyed first = PostKeyed(c.path, c.body, player, key);
    ASSERT_EQ(first.status, 200) << c.path << " " << first.body.dump();
    EXPECT_FALSE(first.replayed);
    // Taken after the first answer, so the comparison below shows what the repeat alone did.
    const nlohmann::json balances = Balances(player);
    const Keyed again = PostKeyed(c.path, c.body, player, key);
    EXPECT_EQ(again.status, first.status) << c.path;
    EXPECT_EQ(again.body, first.body) << c.path;
    EXPECT_TRUE(again.replayed) << c.path;
    EXPECT_EQ(Balances(player), balances) << c.path << ": the repeat changed nothing";
  }
  EXPECT_EQ(Balance(player, "GD"), 1000 + 700 - 1500) << "granted once, charged once";
}

TEST_P(IdempotencyTest, TheSameKeyWithAnotherRequestIsRefused) {
  const Player player = NewPlayer();
  ASSERT_EQ(Gift(player, "one-key", 100).status, 200);
  const Keyed other = Gift(player, "one-key", 200);
  EXPECT_EQ(other.status, 409);
  EXPECT_EQ(other.body["code"], 4091) << other.body.dump();
  EXPECT_NE(other.body["errorMessage"].get<std::string>().find("Idempotency-Key"), std::string::npos);
  // 1000 + 100. If the refused request had been carried out too, this would be 1300.
  EXPECT_EQ(Balance(player, "GD"), 1100);
  const Player someoneElse = NewPlayer();
  EXPECT_EQ(Gift(someoneElse, "one-key", 200).status, 200) << "keys are per player";
  EXPECT_EQ(Balance(someoneElse, "GD"), 1200);
}

TEST_P(IdempotencyTest, ARefusalIsKeptButAKeyIsUsableAgainAfterItsRetention) {
  const Player player = NewPlayer();
  const nlohmann::json buy = {{"ItemId", "BC_BLUE"}, {"VirtualCurrency", "GD"}, {"Price", 1500}};
  const Keyed refused = PostKeyed("/v1/player/purchase", buy, player, "buy-blue");
  // The starting balance of 1000 does not cover the price of 1500. This refusal is what the key
  // now stands for.
  ASSERT_EQ(refused.body["code"], 1059);
  ASSERT_EQ(Gift(player, "gift", 1000).status, 200);
  const Keyed repeat = PostKeyed("/v1/player/purchase", buy, player, "buy-blue");
  EXPECT_EQ(repeat.body["code"], 1059) << "the first answer, though the balance would now allow it";
  EXPECT_TRUE(repeat.replayed);
  // 25 hours take the clock past the keys' retention but stay well inside the seven-day session
  // from Configure, so the same ticket can be used for the next request.
  clock->AdvanceSeconds(25 * 60 * 60);
  const Keyed later = PostKeyed("/v1/player/purchase", buy, player, "buy-blue");
  EXPECT_EQ(later.status, 200) << "past the retention the key is new: " << later.body.dump();
  // 1000 + 1000 - 1500: the purchase went through once, after the retention.
  EXPECT_EQ(Balance(player, "GD"), 500);
}

TEST_P(IdempotencyTest, AnAnswerLostWithItsServerIsFoundByTheRepeat) {
  const Player player = NewPlayer();
  const Keyed first = Gift(player, "lost-answer", 250);
  ASSERT_EQ(first.status, 200);
  Restart();  // the client never read the answer: it asks again, of a new server
  const Keyed again = Gift(player, "lost-answer", 250);
  EXPECT_EQ(again.body, first.body);
  EXPECT_TRUE(again.replayed);
  // 1250 and not 1500: the new server found the kept answer and did not grant again.
  EXPECT_EQ(Balance(player, "GD"), 1250);
}

TEST_P(IdempotencyTest, AnInvalidKeyIsRefusedAndReadsIgnoreKeys) {
  const Player player = NewPlayer();
  const Keyed bad = Gift(player, std::string(200, 'k'));
  EXPECT_EQ(bad.body["code"], 4001) << bad.body.dump();
  // The key is refused before the gift is carried out, so the balance has not moved.
  EXPECT_EQ(Balance(player, "GD"), 1000);
  const Keyed read1 = PostKeyed("/v1/player/inventory", nlohmann::json::object(), player, "read-key");
  const Keyed read2 = PostKeyed("/v1/player/inventory", nlohmann::json::object(), player, "read-key");
  EXPECT_EQ(read1.status, 200);
  // The same key was sent with both reads, yet the second is answered afresh.
  EXPECT_FALSE(read2.replayed);
}

PAIRLY_BOTH_BACKENDS(IdempotencyTest);

// The drill: grants in flight when the server is killed (kill -9). Some were committed and never
// answered; the client sends each again with its key to a new server, and each is paid once.
const std::string& kProgram = ServerProcess::Program();

// The ServerProcess is local while the server has to run on after it, so Release() hands the pid
// to the caller, who must end it with Kill(). The port is an output because the program is told to
// listen on port 0 and may get another one at each start.
pid_t StartProgram(const std::vector<std::string>& arguments, unsigned short& port) {
  ServerProcess program(arguments);
  port = program.port();
  return program.Release();
}

void Kill(pid_t child) {
  // For kill() a pid of 0 means the caller's process group and -1 means every process it may
  // signal, so such values must not get through.
  if (child <= 0) return;
  kill(child, SIGKILL);
  // Waiting reaps the child and makes sure it is gone before a new server is started on the same
  // data.
  waitpid(child, nullptr, 0);
}

// Not built on ServerTest: the drill needs a server in a process of its own that can be killed.
class KilledServerDrill : public ::testing::TestWithParam<Backend> {};

TEST_P(KilledServerDrill, GrantsInFlightAtAKillArePaidOnceWhenSentAgain) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/pairly-idempotency-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  // The same arguments serve both starts, so the second server opens the data the first one left
  // behind.
  std::vector<std::string> arguments = {"--data-dir", dir, "--listen", "127.0.0.1:0"};
  // GoldRows opens this database at the end. The PostgreSQL run replaces the URL and passes the
  // new one to the program as well.
  std::string url = "sqlite:" + dir + "/pairly.db";
  if (GetParam() == Backend::Postgres) {
    PostgresCluster& cluster = PostgresCluster::Instance();
    if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL run skipped: " << cluster.whyNot();
    url = cluster.NewDatabase();
    arguments.insert(arguments.end(), {"--db", url});
  }
  unsigned short port = 0;
  pid_t child = StartProgram(arguments, port);
  ASSERT_GT(port, 0);
  server::HttpClient client("127.0.0.1", port);
  auto signedIn = client.Post("/v1/auth/device", {{"AndroidDeviceId", "drill"}, {"CreateAccount", true}});
  ASSERT_TRUE(signedIn.ok());
  const std::string ticket = signedIn->Json()["SessionTicket"];
  const std::string playerId = signedIn->Json()["PlayerId"];

  constexpr int kGrants = 16;
  const std::string body =
      nlohmann::json{{"FunctionName", "giftGold"}, {"FunctionParameter", {{"amount", 10}, {"reason", "drill"}}}}.dump();
  // Builds the same bytes for the same i before and after the kill. Key and body must both match,
  // or the repeat would be refused as another request.
  auto request = [&](int i) {
    return RawConnection::Request("POST", "/v1/functions/execute",
                                  "Authorization: Bearer " + ticket + "\r\nIdempotency-Key: grant-" +
                                      std::to_string(i) + "\r\nContent-Type: application/json\r\n",
                                  body);
  };
  {
    // The connections live until the end of this block, past the Kill, so the client does not
    // close them while the grants are under way.
    std::vector<std::unique_ptr<RawConnection>> inFlight;
    for (int i = 0; i < kGrants; ++i) {
      inFlight.push_back(std::make_unique<RawConnection>(port));
      ASSERT_TRUE(inFlight.back()->Write(request(i)));
    }
    // At least one grant committed and its answer unread; others may still be on their way.
    std::int64_t gold = 1000;
    // The balance is read over a separate client, so the answers to the grants stay unread. The
    // loop ends at the first change or after 500 tries.
    for (int poll = 0; poll < 500 && gold == 1000; ++poll) {
      auto inventory = client.Post("/v1/player/inventory", nlohmann::json::object(), ticket);
      ASSERT_TRUE(inventory.ok());
      gold = inventory->Json()["VirtualCurrency"]["GD"].get<std::int64_t>();
    }
    ASSERT_GT(gold, 1000);
    Kill(child);  // no answer is read
  }
  child = StartProgram(arguments, port);
  ASSERT_GT(port, 0);
  // The client cannot know which grants were committed, so it sends all 16. Those already
  // committed get their kept answer and the others are carried out now; both come back as 200.
  for (int i = 0; i < kGrants; ++i) {
    RawConnection again(port);
    ASSERT_TRUE(again.Write(request(i)));
    const auto reply = again.Read();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 200) << reply->body;
  }
  // The first client still points at the port of the killed server. The ticket is the old one and
  // must be accepted by the new server.
  server::HttpClient after("127.0.0.1", port);
  auto inventory = after.Post("/v1/player/inventory", nlohmann::json::object(), ticket);
  ASSERT_TRUE(inventory.ok());
  // 1000 + 16 * 10 = 1160. A grant paid twice would raise this by 10, a lost one would lower it by
  // 10.
  EXPECT_EQ(inventory->Json()["VirtualCurrency"]["GD"], 1000 + kGrants * 10) << "each grant paid once";
  // Stopped before the ledger is read, so GoldRows does not share the database with a running
  // server.
  Kill(child);
  EXPECT_EQ(GoldRows(url, playerId, 10), kGrants) << "one ledger row per grant";
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Storage, KilledServerDrill,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace pairly_test
