// Group commit when the batch itself fails outside any request's work (opening the connection
// throws): every caller of that batch gets an error, nobody is left waiting, and the writes that
// come afterwards are led and committed as usual.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <new>
#include <thread>

#include "Server/Storage/Sqlite/SqliteDatabase.h"
#include "Server/Storage/WriteBatcher.h"

namespace pairly_test {
namespace {

// A SQLite database whose first connections cannot be opened: Connect throws.
class FailingFirstConnects final : public server::Database {
 public:
  FailingFirstConnects(std::string path, int failures) : m_real(std::move(path)), m_failures(failures) {}
  server::Dialect dialect() const override { return server::Dialect::Sqlite; }
  server::Result<std::unique_ptr<server::DbConnection>> Connect() override {
    if (m_failures.fetch_sub(1) > 0) throw std::bad_alloc();
    return m_real.Connect();
  }
  std::string Describe() const override { return m_real.Describe(); }

 private:
  server::SqliteDatabase m_real;
  std::atomic<int> m_failures;
};

class WriteBatcherFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pairly-batcher-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    tempDir = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(tempDir, ignored);
  }
  std::string tempDir;
};

server::WriteBatcher::Work Insert(int value) {
  return [value](server::DbConnection& db) {
    return db.RunScript("CREATE TABLE IF NOT EXISTS t (v INTEGER)").ok() &&
           db.RunScript("INSERT INTO t VALUES (" + std::to_string(value) + ")").ok();
  };
}

TEST_F(WriteBatcherFailure, AFailedBatchAnswersItsCallersAndTheNextWritesGoOn) {
  FailingFirstConnects database(tempDir + "/b.db", 1);
  server::WriteBatcher batcher(database);
  const server::Status failed = batcher.Run(Insert(1));
  ASSERT_FALSE(failed.ok()) << "the batch could not run, so its write was not committed";
  EXPECT_EQ(failed.error().code, server::ErrorCode::InternalError);
  EXPECT_TRUE(batcher.Run(Insert(2)).ok()) << "the next write is led and committed";
}

TEST_F(WriteBatcherFailure, ConcurrentCallersOfFailedBatchesAreAllAnswered) {
  FailingFirstConnects database(tempDir + "/c.db", 3);
  server::WriteBatcher batcher(database);
  constexpr int kThreads = 8;
  constexpr int kEach = 5;
  std::atomic<int> ok{0};
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) (batcher.Run(Insert(t * kEach + i)).ok() ? ok : failed)++;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(ok + failed, kThreads * kEach);
  EXPECT_GE(failed.load(), 3);
  EXPECT_TRUE(batcher.Run(Insert(-1)).ok());
}

}  // namespace
}  // namespace pairly_test
