// Write transactions from many threads at once, as the worker pool sends them. On SQLite they
// share commits (group commit), on PostgreSQL those to one player do; on either database each one's work is all or nothing: a work
// that fails or throws leaves none of its changes, and the others keep all of theirs.
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <thread>

#include "PostgresCluster.h"
#include "Server/Storage/DbPool.h"
#include "Server/Storage/Schema.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

// Holds a pool over an empty, freshly migrated database. The parameter behind url picks the
// backend, so each TEST_P below runs once for each.
class WriteTransactions : public EmptyDatabaseTest {
 protected:
  void SetUp() override {
    EmptyDatabaseTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so it is
    // checked here before url is used.
    if (IsSkipped() || HasFatalFailure()) return;
    auto database = server::OpenDatabase(url);
    ASSERT_TRUE(database.ok());
    pool = std::make_unique<server::DbPool>(std::shared_ptr<server::Database>(std::move(database.value())), 8);
    ASSERT_TRUE(server::Schema::Migrate(*pool).ok());
  }
  void TearDown() override {
    // The pool goes first, because it holds the fixture's only handle on the database that the
    // base TearDown finishes with.
    pool.reset();
    EmptyDatabaseTest::TearDown();
  }

  server::Status AddPlayer(server::DbConnection& db, const std::string& id) {
    auto inserted = db.Run("player.insert", {id, "E" + id, std::int64_t{kStartMs}});
    if (!inserted) return inserted.error();
    return server::Ok{};
  }

  // Reads in a transaction of its own, so it sees what was committed. A failed read is reported
  // here and gives an empty set.
  std::set<std::string> Players() {
    auto rows = pool->Transact(server::TxMode::Read,
                               [](server::DbConnection& db) { return db.Run("player.list", {std::int64_t{10000}}); });
    EXPECT_TRUE(rows.ok());
    std::set<std::string> ids;
    if (rows) {
      for (const auto& row : rows->rows) ids.insert(row.Text(0));
    }
    return ids;
  }

  std::unique_ptr<server::DbPool> pool;
};

enum class Outcome { Keep, Fail, Throw };

// Fixes each index's fate in advance, so the threads and the final check agree without sharing
// results. Divisibility by 3 is tested first: 15 fails, 10 throws, 7 is kept. Of the 300 indexes
// 100 fail, 40 throw and 160 are kept.
Outcome OutcomeOf(int index) {
  if (index % 3 == 0) return Outcome::Fail;
  if (index % 5 == 0) return Outcome::Throw;
  return Outcome::Keep;
}

// Each thread's writes alone, and all of them as writes to one player (which share a batch on
// a database with many writers, as one busy wallet's do).
TEST_P(WriteTransactions, ConcurrentWritesKeepExactlyTheWorkThatSucceeded) {
  constexpr int kThreads = 12;
  constexpr int kEach = 25;
  std::set<std::string> expected;
  for (const bool onePlayer : {false, true}) {
    SCOPED_TRACE(onePlayer ? "writes to one player" : "writes of their own");
    const std::string prefix = onePlayer ? "O" : "P";
    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kEach; ++i) {
          const int index = t * kEach + i;
          const std::string id = prefix + std::to_string(index);
          const Outcome outcome = OutcomeOf(index);
          try {
            auto work = [&](server::DbConnection& db) -> server::Status {
              if (server::Status added = AddPlayer(db, id); !added) return added;
              if (outcome == Outcome::Throw) throw std::runtime_error("unexpected");
              if (outcome == Outcome::Fail) return server::ApiError::Make(server::ErrorCode::InvalidArguments, "refused");
              return server::Ok{};
            };
            const server::Status done =
                onePlayer ? pool->TransactFor("ONE", work) : pool->Transact(server::TxMode::Write, work);
            if (done.ok() != (outcome == Outcome::Keep)) ++wrongAnswers;
            if (!done.ok() && done.error().code != server::ErrorCode::InvalidArguments) ++wrongAnswers;
          } catch (const std::runtime_error&) {
            if (outcome != Outcome::Throw) ++wrongAnswers;
          }
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrongAnswers.load(), 0) << "each caller gets its own work's answer";

    for (int index = 0; index < kThreads * kEach; ++index) {
      if (OutcomeOf(index) == Outcome::Keep) expected.insert(prefix + std::to_string(index));
    }
    EXPECT_EQ(Players(), expected);
  }
}

TEST_P(WriteTransactions, ATransientFailureIsRetriedWithoutItsEarlierChanges) {
  // Lives outside the database, so undoing the first attempt does not reset it.
  int attempts = 0;
  const server::Status done = pool->Transact(server::TxMode::Write, [&](server::DbConnection& db) -> server::Status {
    ++attempts;
    // A second insert of the same id conflicts unless the first attempt was undone.
    if (server::Status added = AddPlayer(db, "RETRIED"); !added) return added;
    if (attempts == 1) {
      server::ApiError busy = server::ApiError::Make(server::ErrorCode::ServiceUnavailable, "busy");
      // The transient mark is what asks the pool to run the work again.
      busy.transient = true;
      return busy;
    }
    return server::Ok{};
  });
  EXPECT_TRUE(done.ok()) << (done.ok() ? "" : done.error().message);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(Players(), std::set<std::string>{"RETRIED"});
}

PAIRLY_BOTH_BACKENDS(WriteTransactions);

}  // namespace
}  // namespace pairly_test
