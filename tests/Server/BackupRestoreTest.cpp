// Backups taken while players are granting through the service: the copy is one consistent
// moment (every balance equals its ledger's sum), and a server started on the restored copy
// serves the same players. SQLite through `admin backup` / `admin restore`, PostgreSQL through
// pg_dump / pg_restore as the operations guide says.
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "Server/Admin/AdminCommands.h"
#include "Server/Admin/DatabaseBackup.h"
#include "Server/Storage/DbPool.h"
#include "PostgresCluster.h"
#include "SeedCopy.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

namespace fs = std::filesystem;

// Players granting themselves gold through the service, each on its own connection, until
// stopped.
class GrantLoad {
 public:
  // Starts one thread per player, each with its own copies of the port and the player and its own
  // client. The threads use this object through the captured pointer, so it must stay in place
  // until Stop has joined them.
  GrantLoad(unsigned short port, const std::vector<Player>& players) {
    for (const Player& player : players) {
      m_threads.emplace_back([this, port, player] {
        server::HttpClient client("127.0.0.1", port);
        const nlohmann::json body = {{"FunctionName", "giftGold"},
                                     {"FunctionParameter", {{"amount", 1}, {"reason", "load"}}}};
        while (!m_stop) {
          auto reply = client.Post("/v1/functions/execute", body, player.ticket);
          // Only grants answered with 200 count. A failed or refused one is dropped and the loop
          // simply tries again.
          if (reply.ok() && reply->status == 200) ++m_granted;
        }
      });
    }
  }
  ~GrantLoad() { Stop(); }
  // A request already under way is finished before its thread joins, so no grant is in flight
  // afterwards. The joinable check lets the destructor call this again after an explicit Stop.
  void Stop() {
    m_stop = true;
    for (std::thread& thread : m_threads) {
      if (thread.joinable()) thread.join();
    }
  }
  int granted() const { return m_granted; }
  // Until at least `count` more grants were answered.
  void AwaitGrants(int count) const {
    // Counts from now, not from the start: at 130 grants, a count of 100 waits for 230. There is
    // no time limit, so the load must still be running and the service answering.
    const int target = m_granted + count;
    while (m_granted < target) std::this_thread::yield();
  }

 private:
  // Atomic because the test thread sets it while the workers read it; m_granted is shared the
  // other way round.
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_granted{0};
  std::vector<std::thread> m_threads;
};

// Each player's balances and the sums of their ledger rows, read straight from a database.
struct Books {
  std::map<std::string, std::int64_t> balances;  // "player/code"
  std::map<std::string, std::int64_t> ledgerSums;
};

// Opens the database directly, without a server. Balances and ledger of a player are read in one
// transaction, so they belong together; different players are read in separate ones. Failures are
// reported with EXPECT, as ASSERT cannot be used in a function that returns a value.
Books ReadBooks(const std::string& databaseUrl, const std::vector<Player>& players) {
  auto database = server::OpenDatabase(databaseUrl);
  EXPECT_TRUE(database.ok()) << (database.ok() ? "" : database.error().message);
  Books books;
  // The empty result does not slip through: ExpectBooksBalance fails on it.
  if (!database.ok()) return books;
  server::DbPool pool(std::shared_ptr<server::Database>(std::move(database.value())), 1);
  for (const Player& player : players) {
    auto read = pool.Transact(server::TxMode::Read, [&](server::DbConnection& db) -> server::Result<int> {
      auto balances = db.Run("balance.forPlayer", {player.id});
      if (!balances) return balances.error();
      for (const auto& row : balances->rows) books.balances[player.id + "/" + row.Text(0)] = row.Int(1);
      auto ledger = db.Run("ledger.inOrder", {player.id});
      if (!ledger) return ledger.error();
      // Adds up the rows per currency: 1000, 1 and 1 give 1002. A new key starts at 0.
      for (const auto& row : ledger->rows) books.ledgerSums[player.id + "/" + row.Text(0)] += row.Int(1);
      return 0;
    });
    EXPECT_TRUE(read.ok());
  }
  return books;
}

class DatabaseBackups : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    settings.seedDir = CopyShippedSeed(tempDir);  // load grants faster than the title allows a player
    // Edits the copy in the test's own folder, so the shipped seed keeps its limit.
    EditSeedJson(settings.seedDir, "grants.json", [](nlohmann::json& grants) { grants["GrantsPerMinute"] = 1000000; });
  }
  // The order counts: the first player made here belongs to device-1 and the second to device-2,
  // and the tests sign in with those ids after a restore.
  std::vector<Player> Players(int count) {
    std::vector<Player> players;
    for (int i = 0; i < count; ++i) players.push_back(NewPlayer());
    return players;
  }
  // The consistency of one moment: nothing half-written in the copy.
  static void ExpectBooksBalance(const Books& books) {
    // Without this, a copy with no players in it would pass, as the loop would have nothing to
    // compare.
    ASSERT_FALSE(books.balances.empty());
    for (const auto& [key, amount] : books.balances) {
      const auto sum = books.ledgerSums.find(key);
      // A balance with no ledger rows counts as a sum of 0, so an untouched currency at zero is in
      // order.
      EXPECT_EQ(sum == books.ledgerSums.end() ? 0 : sum->second, amount) << key;
    }
  }
  server::ServerConfig OtherMachine(const std::string& name) const {
    server::ServerConfig other = config;
    other.dataDir = tempDir + "/" + name;
    // With no address of its own, the machine uses the database file in its new data folder
    // instead of the first server's.
    other.databaseUrl.clear();
    // Port 0 lets the system choose a free one, since the first server is still listening; tests
    // ask the started server for the number.
    other.port = 0;
    return other;
  }
};

using SqliteBackups = DatabaseBackups;

TEST_P(SqliteBackups, ABackupUnderLoadIsOneMomentAndRestoresOnAnotherMachine) {
  const std::vector<Player> players = Players(6);
  const std::string file = tempDir + "/backup.db";
  {
    GrantLoad load(service->port(), players);
    // Makes sure writes are flowing before the backup starts. Together with the second wait this
    // puts the copy in the middle of the load, not before or after it.
    load.AwaitGrants(100);
    auto admin = server::AdminCommands::Open(config, false);
    ASSERT_TRUE(admin.ok()) << admin.error().message;
    auto backedUp = admin.value()->Backup(file);
    ASSERT_TRUE(backedUp.ok()) << backedUp.error().message;
    EXPECT_NE(backedUp.value().find("integrity checked"), std::string::npos) << backedUp.value();
    load.AwaitGrants(100);  // the service kept answering writes
  }
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  // Only the owner may read or write the backup, as it holds every player's data.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(file + ".partial"));
  const Books copied = ReadBooks("sqlite:" + file, players);
  ExpectBooksBalance(copied);

  // A new machine: restore, start, and the same players are there with what the copy holds.
  const server::ServerConfig machine = OtherMachine("new-machine");
  auto restored = server::DatabaseBackup::Restore(machine, file, true);
  ASSERT_TRUE(restored.ok()) << restored.error().message;
  server::Server second(machine);
  const server::Status started = second.Start();
  ASSERT_TRUE(started.ok()) << started.error().message;
  server::HttpClient client("127.0.0.1", second.port());
  // CreateAccount is false, so the sign-in works only if the account came over with the copy.
  const nlohmann::json signIn = {{"AndroidDeviceId", "device-1"}, {"OS", "Android 14"}, {"CreateAccount", false}};
  auto reply = client.Post("/v1/auth/device", signIn);
  ASSERT_TRUE(reply.ok());
  ASSERT_EQ(reply->status, 200) << reply->body;
  EXPECT_EQ(nlohmann::json::parse(reply->body)["PlayerId"], players[0].id);
  // Nothing has granted on the new machine, so its balances must still be those of the copy.
  EXPECT_EQ(ReadBooks(machine.DatabaseUrl(), players).balances, copied.balances);

  // Not under a running server; once it has stopped, the replaced files are kept.
  auto refused = server::DatabaseBackup::Restore(machine, file, false);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().message.find("stop it before restoring"), std::string::npos) << refused.error().message;
  second.Stop();
  ASSERT_TRUE(server::DatabaseBackup::Restore(machine, file, false).ok());
  // Restoring over an existing database moves the old file aside under this name.
  EXPECT_TRUE(fs::exists(machine.dataDir + "/pairly.db.before-restore"));
}

TEST_P(SqliteBackups, RefusesToOverwriteAndToRestoreAnythingButADatabase) {
  auto admin = server::AdminCommands::Open(config, false);
  ASSERT_TRUE(admin.ok()) << admin.error().message;
  const std::string file = tempDir + "/taken.db";
  // This file serves twice: as a backup target that is already taken, and below as a backup that
  // is not a database.
  std::ofstream(file) << "the operator's own file";
  EXPECT_FALSE(admin.value()->Backup(file).ok());
  EXPECT_EQ(fs::file_size(file), std::string("the operator's own file").size());

  // A damaged backup replaces nothing.
  const server::ServerConfig machine = OtherMachine("other");
  auto damaged = server::DatabaseBackup::Restore(machine, file, true);
  ASSERT_FALSE(damaged.ok());
  EXPECT_FALSE(fs::exists(machine.dataDir + "/pairly.db"));
  // The refused restore leaves no half-done working file behind either.
  EXPECT_FALSE(fs::exists(machine.dataDir + "/pairly.db.restoring"));
}

// The alias gives the shared fixture its own suite name, so these tests run on SQLite only and the
// pg_dump ones on PostgreSQL only.
INSTANTIATE_TEST_SUITE_P(Storage, SqliteBackups, ::testing::Values(Backend::Sqlite), BackendName);

using PostgresBackups = DatabaseBackups;

TEST_P(PostgresBackups, ADumpUnderLoadIsOneMomentAndRestoresIntoANewDatabase) {
  PostgresCluster& cluster = PostgresCluster::Instance();
  const std::vector<Player> players = Players(6);
  const std::string file = tempDir + "/backup.dump";
  {
    GrantLoad load(service->port(), players);
    load.AwaitGrants(100);
    // The dump is taken between two waits for grants, as in the SQLite test, so writes are going
    // on around it.
    ASSERT_TRUE(cluster.Dump(config.DatabaseUrl(), file));
    load.AwaitGrants(100);
  }
  auto admin = server::AdminCommands::Open(config, false);
  ASSERT_TRUE(admin.ok());
  EXPECT_FALSE(admin.value()->Backup(tempDir + "/x.db").ok());  // says to use pg_dump

  const std::string restoredUrl = cluster.NewDatabaseFrom(file);
  ASSERT_FALSE(restoredUrl.empty());
  const Books restored = ReadBooks(restoredUrl, players);
  ExpectBooksBalance(restored);
  // Unlike the SQLite test this keeps the data folder and changes only the database address and
  // the port, since the data lives in PostgreSQL.
  server::ServerConfig machine = config;
  machine.databaseUrl = restoredUrl;
  machine.port = 0;
  server::Server second(machine);
  ASSERT_TRUE(second.Start().ok());
  server::HttpClient client("127.0.0.1", second.port());
  const nlohmann::json signIn = {{"AndroidDeviceId", "device-2"}, {"OS", "Android 14"}, {"CreateAccount", false}};
  auto reply = client.Post("/v1/auth/device", signIn);
  ASSERT_TRUE(reply.ok());
  ASSERT_EQ(reply->status, 200) << reply->body;
  EXPECT_EQ(nlohmann::json::parse(reply->body)["PlayerId"], players[1].id);
}

INSTANTIATE_TEST_SUITE_P(Storage, PostgresBackups, ::testing::Values(Backend::Postgres), BackendName);

}  // namespace
}  // namespace pairly_test
