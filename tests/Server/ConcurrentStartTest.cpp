// Servers started together on one empty PostgreSQL database: all of them come up (one creates
// the tables and imports the title, the others wait for it) and they serve the same players.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "Server/Client/HttpClient.h"
#include "Server/Server.h"

namespace {

using pairly_test::PostgresCluster;

std::string LoginDevice(const server::Server& service, const std::string& deviceId) {
  server::HttpClient client("127.0.0.1", service.port());
  const nlohmann::json body = {{"AndroidDeviceId", deviceId}, {"OS", "Android 14"}, {"CreateAccount", true}};
  auto reply = client.Send("POST", "/v1/auth/device", body.dump(), {});
  if (!reply || reply->status != 200) return {};
  return reply->Json()["PlayerId"];
}

TEST(ConcurrentStart, ServersStartedTogetherOnAnEmptyDatabaseAllServe) {
  PostgresCluster& cluster = PostgresCluster::Instance();
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL run skipped: " << cluster.whyNot();
  char pattern[] = "/tmp/pairly-concurrent-start-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;

  server::ServerConfig config;
  config.listenAddress = "127.0.0.1";
  config.port = 0;
  config.dataDir = folder;
  config.ioThreads = 1;
  config.workerThreads = 2;
  config.passwordCost = server::PasswordHashCost::Minimal();
  config.databaseUrl = cluster.NewDatabase();
  ASSERT_FALSE(config.databaseUrl.empty()) << "createdb failed";

  constexpr int kServers = 4;
  std::vector<std::unique_ptr<server::Server>> services;
  for (int i = 0; i < kServers; ++i) services.push_back(std::make_unique<server::Server>(config));
  std::vector<server::Status> started(kServers, server::Status(server::Ok{}));
  {
    std::vector<std::jthread> starters;
    for (int i = 0; i < kServers; ++i) starters.emplace_back([&, i] { started[i] = services[i]->Start(); });
  }
  for (int i = 0; i < kServers; ++i) ASSERT_TRUE(started[i].ok()) << "server " << i << ": " << started[i].error().message;

  const std::string playerId = LoginDevice(*services[0], "shared-device");
  ASSERT_FALSE(playerId.empty());
  for (int i = 1; i < kServers; ++i) EXPECT_EQ(LoginDevice(*services[i], "shared-device"), playerId) << "server " << i;

  services.clear();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
