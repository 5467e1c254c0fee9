#pragma once
// Group commit. Write transactions from many worker threads are queued; whichever caller finds no
// batch running takes the queue, runs each request's work on one connection inside one
// transaction, commits once for all of them, and wakes the others. A request that fails undoes
// only its own changes: each runs in a savepoint of its own, or (where a savepoint costs a round
// trip) the batch runs without and, once one fails, again with them. A caller's answer waits for the commit that
// carries its changes.
// On a database with a single writer (SQLite) one batcher takes every write and keeps its own
// connection: writers then never poll the database's file lock. On one with many writers
// (PostgreSQL) there is a batcher per player (KeyedWriteBatcher) on a connection the pool lends
// for each batch: writes to one busy wallet share the row lock and the commit instead of taking
// them one after the other.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Server/Histogram.h"
#include "Server/Result.h"
#include "Server/Storage/Database.h"

namespace server {

class WriteBatcher {
 public:
  // True keeps the work's changes; false undoes them (the work's own result says why).
  using Work = std::function<bool(DbConnection&)>;
  // Runs first in each batch's transaction (taking the locks every member needs, in one order);
  // an error fails the whole batch.
  using Opening = std::function<Status(DbConnection&)>;

  // Where a batch's connection comes from; only the leading caller uses it.
  class Connections {
   public:
    virtual ~Connections() = default;
    // `fresh`: a newly opened connection, after one was found broken before anything was written.
    virtual Result<DbConnection*> Take(bool fresh) = 0;
    // The batch is over. `broken`: the connection may still hold the batch's transaction (the
    // batch threw) and must be closed, which rolls that back.
    virtual void Give(bool broken) = 0;
  };

  // How a request that refuses (its work returns false) is undone without the others' changes.
  enum class Undo {
    Savepoint,  // each request in a savepoint of its own (cheap where a savepoint costs no round trip)
    RunAgain,   // none at first; on a refusal the batch is undone and run again, each in a savepoint
  };

  // The single writer: one connection of its own, kept between batches.
  explicit WriteBatcher(Database& database);
  // `batchSizes`, when given, is where the sizes go (shared by many batchers).
  WriteBatcher(Connections& connections, Opening opening, Histogram* batchSizes, Undo undo);
  ~WriteBatcher();
  WriteBatcher(const WriteBatcher&) = delete;
  WriteBatcher& operator=(const WriteBatcher&) = delete;

  // Blocks until the work has run and its batch is committed. An error means the work's kept
  // changes were not committed (or the work never ran); transient errors may be retried.
  // An exception thrown by the work is thrown here, on the caller's thread.
  Status Run(const Work& work);
  // Requests carried by each commit that went through.
  const Histogram& batchSizes() const { return *m_batchSizes; }

  static constexpr std::size_t kMaxBatch = 64;

 private:
  struct Pending {
    const Work* work;
    bool ran = false;
    bool kept = false;
    bool done = false;
    bool committed = false;  // the batch's commit went through
    std::exception_ptr failure;
    std::optional<ApiError> error;
  };

  // Runs the batch with the mutex released and hands the lead back, also when it throws.
  void LeadBatch(std::unique_lock<std::mutex>& lock, const std::vector<Pending*>& batch);
  void RunBatch(const std::vector<Pending*>& batch);
  // Begins the transaction (on a fresh connection once when the lent one proved broken) and
  // runs the opening; null when the batch cannot start (its members are then answered).
  DbConnection* Start(const std::vector<Pending*>& batch);
  // Begins again on the same connection after a rollback; false when the batch was answered.
  bool Restart(DbConnection& db, const std::vector<Pending*>& batch);
  // Runs one request's work; true when it keeps its changes.
  static bool RunWork(Pending& pending, DbConnection& db);
  // Each request in a savepoint; false when the transaction itself is lost.
  static bool RunInSavepoints(DbConnection& db, const std::vector<Pending*>& batch);
  void Commit(DbConnection& db, const std::vector<Pending*>& batch);
  static void FailAll(const std::vector<Pending*>& batch, const ApiError& error);

  std::unique_ptr<Connections> m_ownConnections;
  Connections& m_connections;
  Opening m_opening;
  Undo m_undo = Undo::Savepoint;
  std::unique_ptr<Histogram> m_ownBatchSizes;
  Histogram* m_batchSizes;
  std::mutex m_mutex;
  std::condition_variable m_finished;
  std::deque<Pending*> m_queue;
  bool m_leading = false;
};

}  // namespace server
