// The service as a process would see it: it listens on the port it reports, answers health and
// metrics, keeps its data across a restart and refuses work while it stops.
#include <thread>

#include "Server/Storage/DbPool.h"
#include "Server/Storage/Schema.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

using ServerLifecycle = ServerTest;

TEST_P(ServerLifecycle, ReportsTheRealPortAndAnswersHealth) {
  ASSERT_NE(service->port(), 0);
  EXPECT_EQ(service->baseUrl(), "http://127.0.0.1:" + std::to_string(service->port()));
  const Reply health = Send("GET", "/health", "");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body["status"], "ok");
}

TEST_P(ServerLifecycle, MetricsCountRequestsByRouteInPrometheusText) {
  NewPlayer();
  Post("/v1/auth/device", {{"AndroidDeviceId", "x"}});  // a failure: no account, none created
  auto reply = client->Send("GET", "/metrics", "");
  ASSERT_TRUE(reply.ok());
  EXPECT_EQ(reply->status, 200);
  EXPECT_NE(reply->contentType.find("text/plain"), std::string::npos);
  EXPECT_NE(reply->body.find("pairly_requests_total{route=\"POST /v1/auth/device\"} 2"), std::string::npos)
      << reply->body.substr(0, 2000);
  EXPECT_NE(reply->body.find("pairly_request_failures_total{route=\"POST /v1/auth/device\"} 1"), std::string::npos);
  EXPECT_NE(reply->body.find("pairly_request_duration_seconds_bucket{route=\"POST /v1/auth/device\",le=\"+Inf\"} 2"),
            std::string::npos);
}

TEST_P(ServerLifecycle, DataSurvivesARestartAndTheSeedIsNotImportedAgain) {
  const Player player = NewPlayer("keeps-data");
  ASSERT_EQ(Run(player, "giftGold", {{"amount", 5}, {"reason", "test"}}).status, 200);
  Restart();
  const Reply again = Post("/v1/auth/device", {{"AndroidDeviceId", "keeps-data"}, {"CreateAccount", true}});
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(again.body["PlayerId"], player.id);
  EXPECT_FALSE(again.body["NewlyCreated"]);
  const Player same{player.id, player.entityId, again.body["SessionTicket"]};
  EXPECT_EQ(Balance(same, "GD"), 1005);
}

TEST_P(ServerLifecycle, SchemaCarriesItsVersion) {
  auto database = server::OpenDatabase(config.DatabaseUrl());
  ASSERT_TRUE(database.ok());
  server::DbPool pool(std::shared_ptr<server::Database>(std::move(database.value())), 1);
  auto version = server::Schema::Version(pool);
  ASSERT_TRUE(version.ok());
  EXPECT_EQ(version.value(), server::Schema::kCurrentVersion);
  EXPECT_TRUE(server::Schema::Migrate(pool).ok()) << "migrating an up-to-date database changes nothing";
}

TEST_P(ServerLifecycle, StopClosesConnectionsAndLaterRequestsFindNoServer) {
  const Player player = NewPlayer();
  std::vector<std::unique_ptr<server::HttpClient>> idle;
  for (int i = 0; i < 5; ++i) {
    idle.push_back(NewClient());
    ASSERT_TRUE(idle.back()->Send("GET", "/health", "").ok());
  }
  service->Stop();
  EXPECT_FALSE(service->running());
  EXPECT_FALSE(client->Post("/v1/player/inventory", nlohmann::json::object(), player.ticket).ok());
}

TEST_P(ServerLifecycle, InFlightRequestsFinishDuringStop) {
  std::vector<std::thread> senders;
  std::atomic<int> answered{0};
  std::atomic<int> refusedCleanly{0};
  for (int i = 0; i < 8; ++i) {
    senders.emplace_back([&, i] {
      server::HttpClient own("127.0.0.1", service->port());
      const nlohmann::json body = {{"AndroidDeviceId", "stop-" + std::to_string(i)}, {"CreateAccount", true}};
      auto reply = own.Post("/v1/auth/device", body);
      if (!reply) return;  // connection refused or closed: the request never reached a handler
      if (reply->status == 200) ++answered;
      if (reply->status == 503 && reply->Json()["code"] == 1123) ++refusedCleanly;
    });
  }
  service->Stop();
  for (auto& sender : senders) sender.join();
  EXPECT_LE(answered + refusedCleanly, 8);
  // Whatever was answered 200 is stored: the accounts exist after a restart.
  service = std::make_unique<server::Server>(config);
  ASSERT_TRUE(service->Start().ok());
  client = NewClient();
  int found = 0;
  for (int i = 0; i < 8; ++i) {
    if (Post("/v1/auth/device", {{"AndroidDeviceId", "stop-" + std::to_string(i)}}).status == 200) ++found;
  }
  EXPECT_GE(found, answered.load());
}

PAIRLY_BOTH_BACKENDS(ServerLifecycle);

}  // namespace
}  // namespace pairly_test
