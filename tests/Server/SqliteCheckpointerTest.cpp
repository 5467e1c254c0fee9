// WAL checkpoints off the commit path: under writes that never pause, the WAL file still starts
// over instead of growing with every commit, the thread does the copying, and everything written
// is there after a reopen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Server/Storage/DbPool.h"
#include "Server/Storage/Schema.h"
#include "Server/Storage/Sqlite/SqliteDatabase.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
  TempFolder() {
    char pattern[] = "/tmp/pairly-wal-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  std::string path;
};

server::DbPool OpenPool(const std::string& file, std::shared_ptr<server::SqliteDatabase>& database) {
  database = std::make_shared<server::SqliteDatabase>(file);
  return server::DbPool(database, 2);
}

std::int64_t CountRows(server::DbPool& pool, const std::string& playerId) {
  auto rows = pool.Transact(server::TxMode::Read,
                            [&](server::DbConnection& db) { return db.Run("userdata.forPlayer", {playerId}); });
  return rows.ok() ? static_cast<std::int64_t>(rows->rows.size()) : -1;
}

// The WAL header's checkpoint sequence number, which goes up each time the WAL starts over.
std::uint32_t WalSequence(const std::string& walFile) {
  std::ifstream wal(walFile, std::ios::binary);
  unsigned char header[16] = {};
  wal.read(reinterpret_cast<char*>(header), sizeof header);
  return (std::uint32_t{header[12]} << 24) | (std::uint32_t{header[13]} << 16) | (std::uint32_t{header[14]} << 8) |
         std::uint32_t{header[15]};
}

TEST(SqliteCheckpointer, TheWalStartsOverUnderSteadyWritesAndNothingIsLost) {
  TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string file = folder.path + "/steady.db";
  std::shared_ptr<server::SqliteDatabase> database;
  std::int64_t written = 0;
  {
    server::DbPool pool = OpenPool(file, database);
    ASSERT_TRUE(server::Schema::Migrate(pool).ok());
    ASSERT_TRUE(pool.Transact(server::TxMode::Write, [](server::DbConnection& db) {
                      return db.Run("player.insert", {std::string("W"), std::string("EW"), std::int64_t{kStartMs}});
                    }).ok());
    const std::uint32_t first = WalSequence(file + "-wal");
    // Commits that never pause, each adding a row of most of a page: without the WAL starting
    // over it would only grow. Twenty times the mark is far more than two fresh starts need.
    const std::string value(3000, 'v');
    constexpr std::int64_t kAtMost = 20 * server::SqliteCheckpointer::kWalPages;
    while (WalSequence(file + "-wal") < first + 2 && written < kAtMost) {
      for (int i = 0; i < 500; ++i, ++written) {
        const std::string key = "k" + std::to_string(written);
        ASSERT_TRUE(pool.Transact(server::TxMode::Write, [&](server::DbConnection& db) {
                          return db.Run("userdata.upsert", {std::string("W"), key, value, std::int64_t{kStartMs}});
                        }).ok());
      }
    }
    EXPECT_GE(WalSequence(file + "-wal"), first + 2) << "the WAL never started over in " << written << " commits";
    EXPECT_GT(database->checkpointer().passes(), 0) << "the copying was left to the writer";
    EXPECT_EQ(CountRows(pool, "W"), written);
  }
  server::DbPool reopened = OpenPool(file, database);
  EXPECT_EQ(CountRows(reopened, "W"), written);
}

TEST(SqliteCheckpointer, ARoundTheWriterAsksForAsItsTurnBeginsIsNotLost) {
  TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  std::atomic<server::SqliteCheckpointer*> self{nullptr};
  std::atomic<int> turns{0};
  // The writer's first commit of its turn finds many pages left and asks for another round.
  server::SqliteCheckpointer checkpointer(folder.path + "/absent.db", [&] {
    if (turns++ == 0) self.load()->Request();
  });
  self = &checkpointer;
  checkpointer.Request();
  // Rounds run on the thread; wait for the second one, which only comes if the request was kept.
  for (int waited = 0; checkpointer.rounds() < 2 && waited < 10000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(checkpointer.rounds(), 2) << "the round asked for at the start of the writer's turn was lost";
}

}  // namespace
}  // namespace pairly_test
