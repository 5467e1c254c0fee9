// A request that waited too long for a worker is answered 1123 without being run: its client has
// most likely given up already, and running it late would only make the queue longer.
#include <chrono>
#include <thread>

#include "ServerFixture.h"
#include "Server/Storage/Database.h"

namespace pairly_test {
namespace {

class QueueTimeout : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    settings.workerThreads = 1;  // one request at a time, so the next one queues
    settings.queueTimeout = std::chrono::milliseconds(200);
  }
};

TEST_P(QueueTimeout, ARequestLeftWaitingPastTheTimeoutIsRefusedUnrun) {
  const Player player = NewPlayer();
  const std::int64_t gold = Balance(player, "GD");

  // An operator's session holds the balances table: the one worker waits on it with a read.
  auto database = server::OpenDatabase(config.DatabaseUrl());
  ASSERT_TRUE(database.ok());
  auto blocker = database.value()->Connect();
  ASSERT_TRUE(blocker.ok());
  ASSERT_TRUE(blocker.value()->RunScript("BEGIN; LOCK TABLE balances IN ACCESS EXCLUSIVE MODE").ok());
  int heldStatus = 0;
  std::jthread held([&] {
    auto own = NewClient();
    auto reply = own->Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
    heldStatus = reply.ok() ? reply.value().status : 0;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the read has taken the worker
  server::Result<server::HttpReply> late = server::ApiError::Make(server::ErrorCode::InternalError, "not sent");
  std::jthread queued([&] {
    auto own = NewClient();
    late = own->Post("/v1/functions/execute",
                     {{"FunctionName", "giftGold"}, {"FunctionParameter", {{"amount", 25}, {"reason", "late"}}}},
                     player.ticket);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past the queue timeout
  blocker.value()->Rollback();
  held.join();
  queued.join();

  EXPECT_EQ(heldStatus, 200) << "the request that had a worker is answered";
  ASSERT_TRUE(late.ok());
  EXPECT_EQ(late.value().status, 503);
  EXPECT_EQ(late.value().Json()["code"], 1123) << late.value().body;
  EXPECT_EQ(Balance(player, "GD"), gold) << "the refused grant never ran";
  // Without a queue the same grant is run.
  EXPECT_EQ(Run(player, "giftGold", {{"amount", 25}, {"reason", "on time"}}).status, 200);
  EXPECT_EQ(Balance(player, "GD"), gold + 25);
}

INSTANTIATE_TEST_SUITE_P(Storage, QueueTimeout, ::testing::Values(Backend::Postgres), BackendName);

}  // namespace
}  // namespace pairly_test
