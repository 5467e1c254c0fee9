// What an operator gets without asking: owner-only data files whatever the umask, a port taken
// found before the database is touched, loopback names accepted, clear refusals of a database
// this server cannot use, a bound on open connections, and file addresses on a public base.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "PostgresCluster.h"
#include "RawConnection.h"
#include "Server/Storage/DbPool.h"
#include "Server/Storage/Schema.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

namespace fs = std::filesystem;

// Starts servers inside the test process on throwaway folders and checks what Start creates or
// refuses, and how a running server treats connections and file addresses. The OperatorDefaults
// tests take a small config from ConfigIn, start a server and look at the returned status, the
// files on disk or the error text. Where a test needs an existing or altered database, a first
// server creates it and is destroyed before the next one opens the folder. A TempFolder has to be
// declared ahead of the servers that use it, so that it is removed after they are gone.
struct TempFolder {
  TempFolder() {
    char pattern[] = "/tmp/pairly-operator-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string path;
};

// Port 0 asks for any free port, so servers do not collide, and the minimal hash cost keeps
// password work short. With no database address set, the database is the file pairly.db in
// dataDir.
server::ServerConfig ConfigIn(const std::string& dataDir) {
  server::ServerConfig config;
  config.listenAddress = "127.0.0.1";
  config.port = 0;
  config.dataDir = dataDir;
  config.ioThreads = 1;
  config.workerThreads = 2;
  config.passwordCost = server::PasswordHashCost::Minimal();
  return config;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  // The mask drops the file type: a regular file with st_mode 0100600 gives 0600.
  return info.st_mode & 0777;
}

// Runs `sql` on the database of `config` outside any server.
void RunSql(const server::ServerConfig& config, const std::string& sql) {
  auto database = server::OpenDatabase(config.DatabaseUrl());
  ASSERT_TRUE(database.ok());
  // The pool takes over the opened database. One connection is enough for one script, and the pool
  // is gone on return, before the caller starts a server on the same file.
  server::DbPool pool(std::shared_ptr<server::Database>(std::move(database.value())), 1);
  const server::Status done =
      pool.Transact(server::TxMode::Write, [&](server::DbConnection& db) { return db.RunScript(sql); });
  ASSERT_TRUE(done.ok()) << done.error().message;
}

TEST(OperatorDefaults, NewDataFilesAreOwnerOnlyWhateverTheUmask) {
  TempFolder temp;
  const std::string dataDir = temp.path + "/data";
  // A umask of 0 takes no permission bits away, so the strict modes below can come only from the
  // server. The setting belongs to the whole process and is therefore put back right after Start,
  // ahead of any check that could leave the test.
  const mode_t previous = umask(0);
  server::Server service(ConfigIn(dataDir));
  const server::Status started = service.Start();
  umask(previous);
  ASSERT_TRUE(started.ok()) << started.error().message;
  EXPECT_EQ(ModeOf(dataDir), 0700u);
  EXPECT_EQ(ModeOf(dataDir + "/pairly.db"), 0600u);
  // SQLite normally removes this file when the last connection closes, so it must be looked at
  // while the server is still alive.
  ASSERT_TRUE(fs::exists(dataDir + "/pairly.db-wal"));
  EXPECT_EQ(ModeOf(dataDir + "/pairly.db-wal"), 0600u);
}

TEST(OperatorDefaults, LooserExistingDataFilesAreTightenedAtStart) {
  TempFolder temp;
  const std::string dataDir = temp.path + "/data";
  {
    server::Server first(ConfigIn(dataDir));
    ASSERT_TRUE(first.Start().ok());
  }
  // The first server is destroyed by now. The looser modes are set on files it left behind, so the
  // second start meets an existing folder and not a new one.
  chmod(dataDir.c_str(), 0755);
  chmod((dataDir + "/pairly.db").c_str(), 0644);
  server::Server again(ConfigIn(dataDir));
  ASSERT_TRUE(again.Start().ok());
  EXPECT_EQ(ModeOf(dataDir), 0700u);
  EXPECT_EQ(ModeOf(dataDir + "/pairly.db"), 0600u);
}

TEST(OperatorDefaults, ATakenPortFailsBeforeTheDatabaseIsCreated) {
  TempFolder temp;
  server::Server holder(ConfigIn(temp.path + "/holder"));
  ASSERT_TRUE(holder.Start().ok());
  // This folder does not exist yet. That it is still missing at the end shows that the port is
  // tried before any storage is made.
  server::ServerConfig config = ConfigIn(temp.path + "/second");
  // The holder was configured with port 0, so its real port has to be asked for after it has
  // started.
  config.port = holder.port();
  server::Server second(config);
  const server::Status started = second.Start();
  ASSERT_FALSE(started.ok());
  EXPECT_NE(started.error().message.find("Cannot listen"), std::string::npos) << started.error().message;
  EXPECT_FALSE(fs::exists(temp.path + "/second")) << "nothing is created for a server that cannot listen";
}

TEST(OperatorDefaults, ListensOnANameOfTheLoopbackButNotOnOtherNames) {
  TempFolder temp;
  server::ServerConfig config = ConfigIn(temp.path);
  config.listenAddress = "localhost";
  server::Server named(config);
  const server::Status started = named.Start();
  ASSERT_TRUE(started.ok()) << started.error().message;
  EXPECT_NE(named.port(), 0);
  // The next server is given the same folder, so this one is stopped first.
  named.Stop();

  // Names under .invalid are reserved and never resolve, so the result does not depend on the
  // network.
  config.listenAddress = "no-such-host.invalid";
  server::Server unknown(config);
  const server::Status refused = unknown.Start();
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().message.find("give an IP address"), std::string::npos) << refused.error().message;
}

TEST(OperatorDefaults, RefusesADatabaseItCannotReadWithAReason) {
  struct Case {
    const char* sql;
    std::string explanation;
  };
  // The first statement removes the version row; the second claims a version above the highest
  // this server knows. Each must be refused with its own explanation.
  const Case cases[] = {
      {"DELETE FROM schema_version", "no schema version"},
      {"UPDATE schema_version SET version = 99", "supports up to version " + std::to_string(server::Schema::kCurrentVersion)},
  };
  // A fresh folder for each case, because the statement leaves its database unusable. The first
  // server builds the schema and is closed before the statement runs.
  for (const Case& c : cases) {
    TempFolder temp;
    const server::ServerConfig config = ConfigIn(temp.path);
    {
      server::Server first(config);
      ASSERT_TRUE(first.Start().ok());
    }
    RunSql(config, c.sql);
    server::Server again(config);
    const server::Status started = again.Start();
    ASSERT_FALSE(started.ok()) << c.sql;
    EXPECT_NE(started.error().message.find(c.explanation), std::string::npos) << started.error().message;
  }
}

TEST(OperatorDefaults, APostgresPasswordGivenApartSignsInAndIsNeverDescribed) {
  PostgresCluster& cluster = PostgresCluster::Instance();
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL run skipped: " << cluster.whyNot();
  // Characters that would break the address if they were pasted in unencoded.
  const std::string password = "s3cr&t pw?#%=/@";
  TempFolder temp;
  server::ServerConfig config = ConfigIn(temp.path);
  config.databaseUrl = cluster.NewDatabaseWithPassword(password);
  ASSERT_FALSE(config.databaseUrl.empty());
  {
    server::Server without(config);
    // Comes first as a control: if the role let anyone in, the successful start below would prove
    // nothing about the password.
    EXPECT_FALSE(without.Start().ok()) << "the role must need its password";
  }
  config.databasePassword = password;
  server::Server service(config);
  const server::Status started = service.Start();
  ASSERT_TRUE(started.ok()) << started.error().message;
  // Looks for the first four characters only. They are plain letters and a digit, which
  // percent-encoding leaves unchanged, so an encoded password would be found as well.
  EXPECT_EQ(service.databaseDescription().find("s3cr"), std::string::npos) << service.databaseDescription();
}

class ConnectionLimit : public ServerTest {
 protected:
  void Configure(server::ServerConfig& c) override { c.http.maxConnections = 2; }
};

TEST_P(ConnectionLimit, AConnectionPastTheLimitIsAnswered503AndClosed) {
  // The fixture's own client may hold a connection open, which would use up one of the two places.
  client.reset();
  RawConnection first(service->port());
  RawConnection second(service->port());
  // Waiting for an answer on both makes sure that the server has taken them in before the third
  // one arrives.
  for (RawConnection* open : {&first, &second}) {
    ASSERT_TRUE(open->Write(RawConnection::Request("GET", "/health")));
    const auto reply = open->Read();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, 200);
  }
  {
    RawConnection third(service->port());
    // The result of the write is not checked, since the server may answer and close without
    // waiting for a request.
    third.Write(RawConnection::Request("GET", "/health"));
    const auto refused = third.Read();
    ASSERT_TRUE(refused.has_value()) << "the connection past the limit must get an answer, not silence";
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(refused->code(), 1123);
    EXPECT_FALSE(refused->keepAlive);
    EXPECT_TRUE(third.ClosedByServer());
  }
  // Once one closes, a new connection is served again.
  first.Write(RawConnection::Request("GET", "/health", "Connection: close\r\n"));
  ASSERT_TRUE(first.Read().has_value());
  EXPECT_TRUE(first.ClosedByServer());
  std::optional<RawReply> served;
  // The place may come free slightly after the client sees the close, so a refused attempt is
  // repeated. 250 attempts with pauses of 20 ms make about 5 seconds at most, apart from the
  // requests themselves.
  for (int attempt = 0; attempt < 250 && !(served && served->status == 200); ++attempt) {
    RawConnection later(service->port());
    later.Write(RawConnection::Request("GET", "/health"));
    served = later.Read();
    if (!served || served->status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(served.has_value());
  EXPECT_EQ(served->status, 200);
}

class PublicAddresses : public ServerTest {
 protected:
  // The base has a path of its own, which must be kept in front of the server's routes.
  void Configure(server::ServerConfig& c) override { c.publicUrl = "https://files.example.com/pairly"; }
};

TEST_P(PublicAddresses, FileAddressesAreBuiltOnThePublicBase) {
  const Player player = NewPlayer();
  const nlohmann::json entity = {{"Id", player.entityId}, {"Type", "player"}};
  const Reply started =
      Post("/v1/files/initiate-upload", {{"Entity", entity}, {"FileNames", {"save.bin"}}}, player.ticket);
  ASSERT_EQ(started.status, 200) << started.body.dump();
  const std::string upload = started.body["UploadDetails"][0]["UploadUrl"];
  // rfind with position 0 can match only at the very start, so the base appearing later in the
  // address would not pass.
  EXPECT_EQ(upload.rfind("https://files.example.com/pairly/v1/", 0), 0u) << upload;
}

// Tests with parameters run only for the values listed in such a line, here SQLite alone.
INSTANTIATE_TEST_SUITE_P(Storage, ConnectionLimit, ::testing::Values(Backend::Sqlite), BackendName);
INSTANTIATE_TEST_SUITE_P(Storage, PublicAddresses, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace pairly_test
