#pragma once
// Group commit for a database with a single writer (SQLite). Write transactions from many
// worker threads are queued; whichever caller finds no batch running takes the queue, runs each
// request's work on one connection inside one transaction, each in a savepoint of its own (a
// request that fails undoes only its own changes), commits once for all of them, and wakes the
// others. Writers then never poll the database's file lock, and one commit carries many requests.
// A caller's answer waits for the commit that carries its changes.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Server/Result.h"
#include "Server/Storage/Database.h"

namespace server {

class WriteBatcher {
 public:
  // True keeps the work's changes; false undoes them (the work's own result says why).
  using Work = std::function<bool(DbConnection&)>;

  explicit WriteBatcher(Database& database) : m_database(database) {}
  WriteBatcher(const WriteBatcher&) = delete;
  WriteBatcher& operator=(const WriteBatcher&) = delete;

  // Blocks until the work has run and its batch is committed. An error means the work's kept
  // changes were not committed (or the work never ran); transient errors may be retried.
  // An exception thrown by the work is thrown here, on the caller's thread.
  Status Run(const Work& work);

 private:
  static constexpr std::size_t kMaxBatch = 64;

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
  // Runs one request's work in its savepoint; false when the transaction itself is lost.
  bool RunInSavepoint(DbConnection& db, Pending& pending);
  static void FailAll(const std::vector<Pending*>& batch, const ApiError& error);
  Result<DbConnection*> Connection();

  Database& m_database;
  std::unique_ptr<DbConnection> m_connection;  // used only by the caller leading a batch
  std::mutex m_mutex;
  std::condition_variable m_finished;
  std::deque<Pending*> m_queue;
  bool m_leading = false;
};

}  // namespace server
