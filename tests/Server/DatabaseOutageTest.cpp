// A database that is frozen (SIGSTOP: the host hangs) or stopped: requests are answered 1123
// within the database timeout instead of hanging, /health (liveness) keeps answering, /ready
// says "not ready" with the reason until the database is back, and SIGTERM still ends the
// program. A SQLite disk short of room is "not ready" too.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "PostgresCluster.h"
#include "RawConnection.h"
#include "ServerFixture.h"
#include "ServerProcess.h"

namespace pairly_test {
namespace {

using namespace std::chrono_literals;

// One request on a connection of its own that gives up after 30 s: a server that hangs fails
// the test instead of hanging it.
std::optional<RawReply> Ask(unsigned short port, const std::string& method, const std::string& path,
                            const std::string& ticket = {}) {
  RawConnection connection(port, 30);
  const std::string fields = ticket.empty() ? "" : "Authorization: Bearer " + ticket + "\r\n";
  if (!connection.Write(RawConnection::Request(method, path, fields, method == "POST" ? "{}" : ""))) return {};
  return connection.Read();
}

// Polls /ready until it answers `status`; the probe looks once a second.
bool ReadyBecomes(unsigned short port, int status) {
  for (int attempt = 0; attempt < 300; ++attempt) {
    const auto ready = Ask(port, "GET", "/ready");
    if (ready && ready->status == status) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

class DatabaseOutageTest : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    settings.dbTimeouts.connect = 1s;
    settings.dbTimeouts.statement = 500ms;
    settings.readinessInterval = 100ms;
  }
  PostgresCluster& cluster() { return PostgresCluster::Instance(); }
};

TEST_P(DatabaseOutageTest, AFrozenOrStoppedDatabaseIsAnsweredNotWaitedFor) {
  const Player player = NewPlayer();
  const unsigned short port = service->port();
  struct Outage {
    const char* name;
    bool (PostgresCluster::*begin)();
    bool (PostgresCluster::*end)();
  };
  const Outage outages[] = {{"frozen", &PostgresCluster::Freeze, &PostgresCluster::Thaw},
                            {"stopped", &PostgresCluster::Stop, &PostgresCluster::StartAgain}};
  for (const Outage& outage : outages) {
    ASSERT_TRUE((cluster().*outage.begin)()) << outage.name;
    const auto during = Ask(port, "POST", "/v1/player/inventory", player.ticket);
    ASSERT_TRUE(during.has_value()) << outage.name << ": the request hung";
    EXPECT_EQ(during->status, 503) << outage.name;
    EXPECT_EQ(during->code(), 1123) << outage.name << " " << during->body;
    const auto health = Ask(port, "GET", "/health");
    ASSERT_TRUE(health.has_value());
    EXPECT_EQ(health->status, 200) << outage.name << ": liveness does not look at the database";
    EXPECT_TRUE(ReadyBecomes(port, 503)) << outage.name;
    const auto notReady = Ask(port, "GET", "/ready");
    ASSERT_TRUE(notReady.has_value());
    EXPECT_NE(notReady->Json().value("reason", "").find("database"), std::string::npos) << notReady->body;

    ASSERT_TRUE((cluster().*outage.end)()) << outage.name;
    EXPECT_TRUE(ReadyBecomes(port, 200)) << outage.name;
    std::optional<RawReply> after;
    for (int attempt = 0; attempt < 3 && (!after || after->status != 200); ++attempt) {
      after = Ask(port, "POST", "/v1/player/inventory", player.ticket);
    }
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->status, 200) << outage.name << ": served again once the database is back " << after->body;
  }
}

INSTANTIATE_TEST_SUITE_P(Storage, DatabaseOutageTest, ::testing::Values(Backend::Postgres), BackendName);

// With the operator's statement timeout far longer than a probe interval, a hung database must
// still turn /ready away at once: the probe that waits is the finding, not its time-out.
class HungDatabaseReadinessTest : public DatabaseOutageTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    DatabaseOutageTest::Configure(settings);
    settings.dbTimeouts.statement = 120s;
  }
};

TEST_P(HungDatabaseReadinessTest, NotReadyLongBeforeTheStatementTimeout) {
  ASSERT_TRUE(ReadyBecomes(service->port(), 200));
  ASSERT_TRUE(cluster().Freeze());
  EXPECT_TRUE(ReadyBecomes(service->port(), 503)) << "still ready with the database frozen";
  const auto notReady = Ask(service->port(), "GET", "/ready");
  ASSERT_TRUE(cluster().Thaw());
  ASSERT_TRUE(notReady.has_value());
  EXPECT_NE(notReady->Json().value("reason", "").find("does not answer"), std::string::npos) << notReady->body;
  EXPECT_TRUE(ReadyBecomes(service->port(), 200));
}

INSTANTIATE_TEST_SUITE_P(Storage, HungDatabaseReadinessTest, ::testing::Values(Backend::Postgres), BackendName);

class FullDiskTest : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    settings.minFreeDiskBytes = std::numeric_limits<std::uint64_t>::max();  // no disk has that much
    settings.readinessInterval = 100ms;
  }
};

TEST_P(FullDiskTest, ADiskWithoutRoomIsNotReadyButAlive) {
  const auto ready = Ask(service->port(), "GET", "/ready");
  ASSERT_TRUE(ready.has_value());
  EXPECT_EQ(ready->status, 503);
  EXPECT_NE(ready->Json().value("reason", "").find("disk"), std::string::npos) << ready->body;
  const auto health = Ask(service->port(), "GET", "/health");
  ASSERT_TRUE(health.has_value());
  EXPECT_EQ(health->status, 200);
}

INSTANTIATE_TEST_SUITE_P(Storage, FullDiskTest, ::testing::Values(Backend::Sqlite), BackendName);

// SIGTERM while the database is frozen and a request waits on it: the program still ends, with
// its "stopped" line.
const std::string& kProgram = ServerProcess::Program();

TEST(DatabaseOutageProgram, SigtermEndsTheProgramWhileTheDatabaseHangs) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  PostgresCluster& cluster = PostgresCluster::Instance();
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL run skipped: " << cluster.whyNot();
  const std::string url = cluster.NewDatabase();
  ASSERT_FALSE(url.empty());
  ServerProcess program({"--db", url, "--listen", "127.0.0.1:0", "--db-timeout", "60", "--drain-timeout", "2"});
  const pid_t child = program.pid();
  const unsigned short port = program.port();
  ASSERT_GT(port, 0) << program.firstLine();
  server::HttpClient client("127.0.0.1", port);
  auto signedIn = client.Post("/v1/auth/device", {{"AndroidDeviceId", "hung"}, {"CreateAccount", true}});
  ASSERT_TRUE(signedIn.ok());
  const std::string ticket = signedIn->Json()["SessionTicket"];

  ASSERT_TRUE(cluster.Freeze());
  RawConnection waiting(port, 30);  // a request stuck on the frozen database (a 60 s timeout)
  ASSERT_TRUE(waiting.Write(RawConnection::Request("POST", "/v1/player/inventory",
                                                   "Authorization: Bearer " + ticket + "\r\n", "{}")));
  std::this_thread::sleep_for(200ms);  // let it reach the database
  kill(child, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  for (int attempt = 0; attempt < 600 && ended == 0; ++attempt) {
    ended = waitpid(child, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(100ms);
  }
  cluster.Thaw();
  if (ended == child) program.Release();  // reaped here; otherwise the guard ends it
  ASSERT_EQ(ended, child) << "SIGTERM did not end the program";
  EXPECT_TRUE(WIFEXITED(status));
  std::string rest;
  char line[1024] = {0};
  while (std::fgets(line, sizeof line, program.output())) rest += line;
  EXPECT_NE(rest.find("pairly-server: stopped"), std::string::npos) << rest;
}

}  // namespace
}  // namespace pairly_test
