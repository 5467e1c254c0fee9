// The service behind a load balancer: the client's address is the one a trusted proxy names
// (and only a trusted one), wrong passwords are counted against the real client so a guesser
// neither locks out everyone behind the balancer nor the account's owner, one address cannot take
// every connection, and a drain turns /ready away while requests are still served.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PostgresCluster.h"
#include "RawConnection.h"
#include "Server/Http/TrustedProxies.h"
#include "Server/Storage/Database.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

TEST(TrustedProxies, TheClientIsTheRightMostHopThatIsNotATrustedProxy) {
  struct Case {
    const char* peer;
    const char* forwarded;
    const char* forwardedFor;
    const char* client;
  };
  const Case cases[] = {
      {"203.0.113.9", "", "198.51.100.7", "203.0.113.9"},             // not a proxy: its header is ignored
      {"10.0.0.5", "", "", "10.0.0.5"},                               // a proxy that names no one
      {"10.0.0.5", "", "198.51.100.7", "198.51.100.7"},
      {"10.0.0.5", "", "1.2.3.4, 198.51.100.7", "198.51.100.7"},     // the client's own claim is left of it
      {"10.0.0.5", "", "198.51.100.7, 10.0.0.9", "198.51.100.7"},    // two proxies in a row
      {"10.0.0.5", "", "10.0.0.8, 10.0.0.9", "10.0.0.8"},            // all trusted: the farthest
      {"10.0.0.5", "", "unknown", "10.0.0.5"},                       // the proxy could not say
      {"10.0.0.5", "", "198.51.100.7:4711", "198.51.100.7"},
      {"10.0.0.5", "for=192.0.2.60;proto=https, for=10.0.0.9", "6.6.6.6", "192.0.2.60"},  // Forwarded wins
      {"10.0.0.5", "for=\"[2001:db8::1]:4711\"", "", "2001:db8::1"},
      {"10.0.0.5", "For=198.51.100.7", "", "198.51.100.7"},
      {"::ffff:10.0.0.5", "", "::ffff:198.51.100.7", "198.51.100.7"},  // IPv4 seen through IPv6
      {"2001:db8:1::2", "", "198.51.100.7", "198.51.100.7"},
      {"2001:db8:2::2", "", "198.51.100.7", "2001:db8:2::2"},
  };
  auto trusted = server::TrustedProxies::Parse({"10.0.0.0/8", "2001:db8:1::/48"});
  ASSERT_TRUE(trusted.ok());
  for (const Case& c : cases) {
    EXPECT_EQ(trusted->ClientAddress(c.peer, c.forwarded, c.forwardedFor), c.client)
        << c.peer << " / " << c.forwarded << " / " << c.forwardedFor;
  }
  EXPECT_EQ(server::TrustedProxies().ClientAddress("10.0.0.5", "for=1.2.3.4", "1.2.3.4"), "10.0.0.5")
      << "no --trusted-proxy: nobody is believed";
  for (const char* bad : {"10.0.0.0/33", "10.0.0/8", "example.org", "10.0.0.0/", "::/129"}) {
    EXPECT_FALSE(server::TrustedProxies::Parse({bad}).ok()) << bad;
  }
}

// The test talks to the server from 127.0.0.1 as a load balancer would, naming clients in
// X-Forwarded-For.
class BehindABalancer : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    settings.trustedProxies = trusted;
    settings.passwordLimits.failuresPerAccount = 3;
    settings.passwordLimits.failuresPerAddress = 6;
    settings.passwordLimits.failuresBeforeSlowing = 4;
    settings.passwordLimits.failureWindowSeconds = 60;
    settings.http.connectionsPerAddress = 2;
  }
  void AddEmail(const std::string& email) {
    const Player player = NewPlayer();
    const Reply added = Post("/v1/account/add-username-password",
                             {{"Username", "user" + std::to_string(++names)}, {"Email", email}, {"Password", kRight}},
                             player.ticket);
    ASSERT_EQ(added.status, 200) << added.body.dump();
  }
  // `address` as the balancer names it; `claimed`, when given, as the client's own field before it.
  Reply SignInFrom(const std::string& address, const std::string& password, const std::string& claimed = {}) {
    server::HttpHeaders fields;
    if (!claimed.empty()) fields.emplace_back("X-Forwarded-For", claimed);
    fields.emplace_back("X-Forwarded-For", address);
    auto reply = client->Send("POST", "/v1/auth/email",
                              nlohmann::json{{"Email", "ann@example.org"}, {"Password", password}}.dump(), {},
                              "application/json", fields);
    if (!reply) return {};
    return {reply->status, reply->Json(), reply->retryAfter};
  }
  static constexpr const char* kRight = "right-password";
  std::vector<std::string> trusted = {"127.0.0.1/32"};
  int names = 0;
};

TEST_P(BehindABalancer, AGuesserIsPausedAloneAndTheOwnerSignsInFromElsewhere) {
  AddEmail("ann@example.org");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SignInFrom("203.0.113.9", "wrong").code(), 4020);
  EXPECT_EQ(SignInFrom("203.0.113.9", kRight).status, 429) << "that address is paused on that account";
  EXPECT_EQ(SignInFrom("198.51.100.7", kRight).status, 200) << "the owner, elsewhere, is not";
  EXPECT_EQ(SignInFrom("198.51.100.7", kRight).status, 200);
}

TEST_P(BehindABalancer, AClientsOwnForwardedForFieldDoesNotMakeItSomeoneElse) {
  AddEmail("ann@example.org");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SignInFrom("203.0.113.9", "wrong", "198.51.100.7").code(), 4020);
  EXPECT_EQ(SignInFrom("203.0.113.9", kRight).status, 429) << "the failures were the guesser's";
  EXPECT_EQ(SignInFrom("198.51.100.7", kRight).status, 200) << "not the address it claimed";
}

TEST_P(BehindABalancer, AGuesserWithManyAddressesIsSlowedNotLockedOut) {
  AddEmail("ann@example.org");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(SignInFrom("203.0.113." + std::to_string(i), "wrong").code(), 4020);
  // Past the account's limit one attempt goes through per spacing, whoever makes it.
  EXPECT_EQ(SignInFrom("203.0.113.50", "wrong").code(), 4020);
  const Reply slowed = SignInFrom("198.51.100.7", kRight);
  EXPECT_EQ(slowed.status, 429);
  EXPECT_EQ(slowed.code(), 4029);
  EXPECT_EQ(slowed.retryAfter, "2");
  clock->AdvanceSeconds(2);
  EXPECT_EQ(SignInFrom("198.51.100.7", kRight).status, 200) << "the owner gets in once the spacing has passed";
}

TEST_P(BehindABalancer, OneAddressCannotTakeEveryConnectionButTheBalancerCan) {
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(service->port()));
  for (auto& connection : held) {
    ASSERT_TRUE(connection->Write(RawConnection::Request("GET", "/health")));
    const auto reply = connection->Read();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 200) << "127.0.0.1 is a trusted proxy: the cap spares it";
  }
}

TEST_P(BehindABalancer, ADrainTurnsReadinessAwayWhileRequestsAreServed) {
  service->BeginDrain();
  const Reply ready = Send("GET", "/ready", "");
  EXPECT_EQ(ready.status, 503);
  EXPECT_EQ(ready.body["reason"], "draining");
  RawConnection connection(service->port());
  ASSERT_TRUE(connection.Write(RawConnection::Request(
      "POST", "/v1/auth/device", "Content-Type: application/json\r\n",
      nlohmann::json{{"AndroidDeviceId", "late"}, {"CreateAccount", true}}.dump())));
  const auto reply = connection.Read();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, 200) << "a drain still serves";
  EXPECT_FALSE(reply->keepAlive) << "and closes each connection after its answer";
}

PAIRLY_BOTH_BACKENDS(BehindABalancer);

// Without --trusted-proxy a client's X-Forwarded-For is its own claim: believing it would let a
// guesser be anyone.
class NoTrustedProxy : public BehindABalancer {
 protected:
  void Configure(server::ServerConfig& settings) override {
    trusted.clear();
    BehindABalancer::Configure(settings);
    settings.http.firstRequestTimeout = std::chrono::seconds(1);
  }
};

TEST_P(NoTrustedProxy, ForwardedForIsIgnoredAndOneAddressHasAConnectionCap) {
  AddEmail("ann@example.org");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SignInFrom("203.0.113." + std::to_string(i), "wrong").code(), 4020);
  EXPECT_EQ(SignInFrom("198.51.100.7", kRight).status, 429) << "all three came from 127.0.0.1";

  client->Disconnect();
  RawConnection first(service->port());
  RawConnection second(service->port());
  ASSERT_TRUE(first.Write(RawConnection::Request("GET", "/health")));
  ASSERT_TRUE(second.Write(RawConnection::Request("GET", "/health")));
  ASSERT_TRUE(first.Read().has_value());
  ASSERT_TRUE(second.Read().has_value());
  RawConnection third(service->port());
  third.Write(RawConnection::Request("GET", "/health"));
  const auto refused = third.Read();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(refused->code(), 4029);
}

TEST_P(NoTrustedProxy, AConnectionThatSendsNothingIsClosed) {
  RawConnection silent(service->port());
  EXPECT_TRUE(silent.ClosedByServer()) << "closed after the first-request timeout, before the read gives up";
}

PAIRLY_BOTH_BACKENDS(NoTrustedProxy);

// Many servers on one PostgreSQL can use up its connections; the error then says so, rather than
// that the database cannot be reached.
TEST(DatabaseConnectionLimit, AServerPastPostgresqlsConnectionLimitSaysWhichLimit) {
  PostgresCluster& cluster = PostgresCluster::Instance();
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL run skipped: " << cluster.whyNot();
  const std::string password = "limit-test-password";
  const std::string url = cluster.NewDatabaseWithPassword(password);
  ASSERT_FALSE(url.empty());
  {
    auto database = server::OpenDatabase(url, server::Durability::Full, password);
    ASSERT_TRUE(database.ok());
    auto owner = database.value()->Connect();
    ASSERT_TRUE(owner.ok()) << owner.error().message;
    ASSERT_TRUE(owner.value()->RunScript("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I CONNECTION LIMIT 0', "
                                         "current_database()); END $$")
                    .ok());
  }
  server::ServerConfig config;
  config.databaseUrl = url;
  config.databasePassword = password;
  config.port = 0;
  server::Server service(config);
  const server::Status started = service.Start();
  ASSERT_FALSE(started.ok());
  EXPECT_NE(started.error().message.find("refuses more connections"), std::string::npos) << started.error().message;
}

}  // namespace
}  // namespace pairly_test
