// The metrics an operator alerts on: answers counted by status and error code, so a refused
// purchase and an unreachable database are told apart, and the gauges that move while work is
// held: requests in flight, database connections in use, open HTTP connections.
#include <algorithm>
#include <chrono>
#include <map>
#include <sstream>
#include <thread>

#include "PostgresCluster.h"
#include "RawConnection.h"
#include "ServerFixture.h"
#include "Server/Storage/Database.h"

namespace pairly_test {
namespace {

using Series = std::map<std::string, double>;  // "name{labels}" -> value

// Each check works on a snapshot: Scrape fetches and parses the server's metrics page, Value looks
// up one series by its exact name and labels, and Eventually scrapes again until a condition
// holds. A scrape is itself an HTTP request, so its connection shows in the connection gauge.
class MetricsTest : public ServerTest {
 protected:
  Series Scrape() {
    auto scraper = NewClient();
    auto reply = scraper->Send("GET", "/metrics", "");
    EXPECT_TRUE(reply.ok());
    Series series;
    // The failed scrape is already recorded; the empty map makes every lookup give -1.
    if (!reply.ok()) return series;
    std::istringstream lines(reply.value().body);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.empty() || line[0] == '#') continue;
      // The last space divides name from value, because labels contain spaces too: in a series
      // with route="POST /v1/player/purchase" the first space lies inside the route.
      const std::size_t space = line.rfind(' ');
      series[line.substr(0, space)] = std::stod(line.substr(space + 1));
    }
    return series;
  }
  // -1 stands for a series that is absent, as distinct from one that is present at 0, so a test
  // can demand absence by expecting -1.
  static double Value(const Series& series, const std::string& name) {
    const auto found = series.find(name);
    return found == series.end() ? -1 : found->second;
  }
  // Scrapes until `holds` is true of the metrics, for at most a few seconds.
  template <class Check>
  bool Eventually(Check holds) {
    // A steady clock, so a change of the system time cannot stretch or cut the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (holds(Scrape())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

// Both prefixes end just after the opening quote of status. Appending 200 and then ",code="0"}
// completes the name of a series.
constexpr const char* kPurchase = R"(pairly_responses_total{route="POST /v1/player/purchase",status=")";
constexpr const char* kInventory = R"(pairly_responses_total{route="POST /v1/player/inventory",status=")";

TEST_P(MetricsTest, ARefusedPurchaseAndAnUnreachableDatabaseCountUnderTheirOwnCodes) {
  const Player player = NewPlayer();
  const Reply refused = Post("/v1/player/purchase", {{"ItemId", "BC_BLUE"}, {"VirtualCurrency", "GD"}, {"Price", 1500}},
                             player.ticket);
  ASSERT_EQ(refused.code(), 1059) << refused.body.dump();
  // A good read while the database is up, which gives the count of 1 under status 200 and code 0
  // checked below.
  ASSERT_EQ(Post("/v1/player/inventory", nlohmann::json::object(), player.ticket).status, 200);

  ASSERT_TRUE(PostgresCluster::Instance().Stop());
  const Reply unreachable = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
  const Series series = Scrape();
  // Comes before the next check, because a failing ASSERT leaves the test at once and the shared
  // cluster would stay stopped for later tests.
  ASSERT_TRUE(PostgresCluster::Instance().StartAgain());
  ASSERT_EQ(unreachable.code(), 1123) << unreachable.body.dump();

  const std::string refusal = kPurchase + std::to_string(refused.status) + R"(",code="1059"})";
  const std::string outage = kInventory + std::to_string(unreachable.status) + R"(",code="1123"})";
  EXPECT_EQ(Value(series, refusal), 1) << refusal;
  EXPECT_EQ(Value(series, outage), 1) << outage;
  EXPECT_EQ(Value(series, kInventory + std::string(R"(200",code="0"})")), 1);
  EXPECT_EQ(Value(series, kPurchase + std::to_string(unreachable.status) + R"(",code="1123"})"), -1)
      << "the refused purchase must not count as an outage";
  // This counter is labelled by route alone, and the refused purchase counts in it once.
  EXPECT_EQ(Value(series, R"(pairly_request_failures_total{route="POST /v1/player/purchase"})"), 1);
}

TEST_P(MetricsTest, GaugesFollowARequestHeldByTheDatabase) {
  const Player player = NewPlayer();
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 3; ++i) idle.push_back(std::make_unique<RawConnection>(service->port()));
  EXPECT_TRUE(Eventually([](const Series& s) { return Value(s, "pairly_http_connections") >= 4; }))
      << "three idle connections and the scraper's";

  // An operator's session holds the balances table, so the next read of a wallet waits on it.
  auto database = server::OpenDatabase(config.DatabaseUrl());
  ASSERT_TRUE(database.ok());
  auto blocker = database.value()->Connect();
  ASSERT_TRUE(blocker.ok());
  // The lock lasts only as long as its transaction, hence the BEGIN and the rollback further down.
  // ACCESS EXCLUSIVE conflicts even with the lock that a plain SELECT takes.
  ASSERT_TRUE(blocker.value()->RunScript("BEGIN; LOCK TABLE balances IN ACCESS EXCLUSIVE MODE").ok());

  int heldStatus = 0;
  // Needs its own thread and client, since the call blocks until the lock is gone. heldStatus can
  // be a plain int because it is read only after the join.
  std::jthread held([&] {
    auto own = NewClient();
    auto reply = own->Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
    heldStatus = reply.ok() ? reply.value().status : 0;
  });
  // Exactly 1 in flight means that the scrape reading the gauge does not count itself.
  const bool sawHeld = Eventually([](const Series& s) {
    return Value(s, "pairly_requests_in_flight") == 1 && Value(s, "pairly_db_pool_in_use") >= 1;
  });
  // Must precede the join, or the held request could never finish. The result of the wait is
  // checked only after both.
  blocker.value()->Rollback();
  held.join();
  EXPECT_TRUE(sawHeld) << "one request in flight holding a pooled connection";
  EXPECT_EQ(heldStatus, 200);

  const Series after = Scrape();
  EXPECT_EQ(Value(after, "pairly_requests_in_flight"), 0);
  EXPECT_EQ(Value(after, "pairly_db_pool_in_use"), 0);
  // One pooled connection for each worker thread and one more: 4 workers would give 5.
  EXPECT_EQ(Value(after, "pairly_db_pool_size"), static_cast<double>(config.workerThreads + 1));
  EXPECT_GE(Value(after, "pairly_request_queue_wait_seconds_count"), 2) << "the sign-in and the held read";
  EXPECT_GT(Value(after, "process_resident_memory_bytes"), 0);
  EXPECT_GE(Value(after, "process_open_fds"), 4);
  // Unix time in seconds, so an uptime or a missing value falls far below the bound.
  EXPECT_GT(Value(after, "process_start_time_seconds"), 1.7e9);
}

// PostgreSQL only, as these tests stop its cluster and use its table locks.
INSTANTIATE_TEST_SUITE_P(Storage, MetricsTest, ::testing::Values(Backend::Postgres), BackendName);

// Every worker held by the database and more requests queued behind them: what the
// pool-saturated alert watches (in flight above the workers). The pool has a connection more than
// the workers, so its own waits do not show it.
class SaturatedWorkersTest : public MetricsTest {
 protected:
  void Configure(server::ServerConfig& settings) override { settings.workerThreads = 2; }
};

TEST_P(SaturatedWorkersTest, RequestsQueuedBehindBusyWorkersShowAboveTheWorkerCount) {
  const Player player = NewPlayer();
  auto database = server::OpenDatabase(config.DatabaseUrl());
  ASSERT_TRUE(database.ok());
  auto blocker = database.value()->Connect();
  ASSERT_TRUE(blocker.ok());
  ASSERT_TRUE(blocker.value()->RunScript("BEGIN; LOCK TABLE balances IN ACCESS EXCLUSIVE MODE").ok());
  std::vector<std::jthread> held;
  for (int i = 0; i < 4; ++i) {
    held.emplace_back([&] {
      auto own = NewClient();
      (void)own->Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
    });
  }
  const bool saturated = Eventually([](const Series& s) {
    return Value(s, "pairly_worker_threads") == 2 && Value(s, "pairly_requests_in_flight") == 4;
  });
  blocker.value()->Rollback();
  held.clear();
  EXPECT_TRUE(saturated) << "4 in flight on 2 workers";
}

INSTANTIATE_TEST_SUITE_P(Storage, SaturatedWorkersTest, ::testing::Values(Backend::Postgres), BackendName);

// A class of its own lets these tests run on another backend while sharing the helpers.
class GroupCommitMetricsTest : public MetricsTest {};

TEST_P(GroupCommitMetricsTest, EveryCommitIsCountedWithItsRequestsAndTheBuildIsNamed) {
  const double before = Value(Scrape(), "pairly_db_commit_batch_size_count");
  const Player player = NewPlayer();
  ASSERT_EQ(Run(player, "giftGold", {{"amount", 10}, {"reason", ""}}).status, 200);
  const Series after = Scrape();
  // The new player's sign-in and the gift must each add a commit; more are allowed.
  EXPECT_GE(Value(after, "pairly_db_commit_batch_size_count"), before + 2);
  // A commit carries at least one request, so batches of 1 and 3 give a count of 2 and a sum of 4.
  EXPECT_GE(Value(after, "pairly_db_commit_batch_size_sum"), Value(after, "pairly_db_commit_batch_size_count"));
  // Histogram buckets are cumulative, so the +Inf bucket holds every observation and must equal
  // the count.
  EXPECT_EQ(Value(after, R"(pairly_db_commit_batch_size_bucket{le="+Inf"})"),
            Value(after, "pairly_db_commit_batch_size_count"));
  // Found by prefix, because the labels that follow depend on the build.
  const auto build = std::find_if(after.begin(), after.end(),
                                  [](const auto& s) { return s.first.starts_with("pairly_build_info{"); });
  ASSERT_NE(build, after.end());
  EXPECT_EQ(build->first.find(R"(version="")"), std::string::npos) << build->first;
}

INSTANTIATE_TEST_SUITE_P(Storage, GroupCommitMetricsTest, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace pairly_test
