#include "ServerFixture.h"

#include <unistd.h>

#include <filesystem>

#include "PostgresCluster.h"

namespace pairly_test {

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

void ServerTest::SetUp() {
  char pattern[] = "/tmp/pairly-server-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  tempDir = pattern;
  config.listenAddress = "127.0.0.1";
  config.port = 0;
  config.dataDir = tempDir;
  config.clock = clock;
  config.ioThreads = 2;
  config.workerThreads = 4;
  config.passwordCost = server::PasswordHashCost::Minimal();
  if (GetParam() == Backend::Postgres) {
    PostgresCluster& cluster = PostgresCluster::Instance();
    if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL run skipped: " << cluster.whyNot();
    config.databaseUrl = cluster.NewDatabase();
    ASSERT_FALSE(config.databaseUrl.empty()) << "createdb failed";
  }
  Configure(config);
  service = std::make_unique<server::Server>(config);
  const server::Status started = service->Start();
  ASSERT_TRUE(started.ok()) << started.error().message;
  client = NewClient();
}

void ServerTest::TearDown() {
  client.reset();
  service.reset();
  std::error_code ignored;
  if (!tempDir.empty()) std::filesystem::remove_all(tempDir, ignored);
}

std::unique_ptr<server::HttpClient> ServerTest::NewClient() const {
  return std::make_unique<server::HttpClient>("127.0.0.1", service->port());
}

void ServerTest::Restart() {
  client.reset();
  service->Stop();
  service = std::make_unique<server::Server>(config);
  const server::Status started = service->Start();
  ASSERT_TRUE(started.ok()) << started.error().message;
  client = NewClient();
}

Reply ServerTest::Send(const std::string& method, const std::string& target, const std::string& body,
                       const std::string& ticket) {
  auto reply = client->Send(method, target, body, ticket);
  EXPECT_TRUE(reply.ok()) << "no answer to " << method << " " << target;
  if (!reply) return {};
  return {reply->status, reply->Json(), reply->retryAfter};
}

Reply ServerTest::Post(const std::string& path, const nlohmann::json& body, const std::string& ticket) {
  return Send("POST", path, body.dump(), ticket);
}

Player ServerTest::NewPlayer(const std::string& deviceId) {
  const std::string id = deviceId.empty() ? "device-" + std::to_string(++devices) : deviceId;
  const Reply reply = Post("/v1/auth/device", {{"AndroidDeviceId", id}, {"OS", "Android 14"}, {"CreateAccount", true}});
  EXPECT_EQ(reply.status, 200) << reply.body.dump();
  if (reply.status != 200) return {};
  return {reply.body["PlayerId"], reply.body["EntityToken"]["Entity"]["Id"], reply.body["SessionTicket"]};
}

nlohmann::json ServerTest::Balances(const Player& player) {
  const Reply reply = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
  EXPECT_EQ(reply.status, 200) << reply.body.dump();
  return reply.body["VirtualCurrency"];
}

std::int64_t ServerTest::Balance(const Player& player, const std::string& code) {
  const nlohmann::json balances = Balances(player);
  return balances.contains(code) ? balances[code].get<std::int64_t>() : -1;
}

Reply ServerTest::Run(const Player& player, const std::string& function, const nlohmann::json& arguments) {
  return Post("/v1/functions/execute",
              {{"FunctionName", function}, {"FunctionParameter", arguments}, {"RecordEvent", true}}, player.ticket);
}

void EmptyDatabaseTest::SetUp() {
  if (GetParam() == Backend::Postgres) {
    PostgresCluster& cluster = PostgresCluster::Instance();
    if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL run skipped: " << cluster.whyNot();
    url = cluster.NewDatabase();
    ASSERT_FALSE(url.empty()) << "createdb failed";
  } else {
    char pattern[] = "/tmp/pairly-storage-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    tempDir = pattern;
    url = "sqlite:" + tempDir + "/test.db";
  }
}

void EmptyDatabaseTest::TearDown() {
  std::error_code ignored;
  if (!tempDir.empty()) std::filesystem::remove_all(tempDir, ignored);
}

}  // namespace pairly_test
