#pragma once
// A bounded set of open connections shared by the worker threads, and the one way the services
// touch the database: Transact(mode, work) runs `work` inside a transaction on a pooled
// connection, commits when it returns a value, rolls back when it returns an error, and retries
// a few times when the database reports a transient conflict (busy, deadlock, serialization).
// On SQLite, which has one writer at a time, write transactions go through group commit
// (WriteBatcher) instead: the outcome for the caller is the same, one request's work is still
// all or nothing, and concurrent writers share one commit instead of polling the file lock.
// On PostgreSQL, TransactFor(playerId, work) groups the writes to one player the same way
// (KeyedWriteBatcher): one busy wallet takes its row locks and its commit once per batch, not
// once per request.
// Inside a Joined scope (an idempotent request: its answer is kept in the transaction of its
// changes) every Transact of the thread runs in that one transaction instead, a write in a
// savepoint of its own, so a refused step undoes only itself.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#include "Server/Result.h"
#include "Server/Storage/Database.h"
#include "Server/Storage/KeyedWriteBatcher.h"
#include "Server/Storage/WriteBatcher.h"

namespace server {

class DbPool {
 public:
  DbPool(std::shared_ptr<Database> database, std::size_t maxConnections);
  ~DbPool();
  DbPool(const DbPool&) = delete;
  DbPool& operator=(const DbPool&) = delete;

  // What the pool holds right now and how long workers have waited for a connection.
  struct Stats {
    std::size_t size = 0;   // the most connections it opens
    std::size_t open = 0;   // opened (or being opened)
    std::size_t inUse = 0;  // leased to a worker
    std::uint64_t waits = 0;
    double waitSeconds = 0;
  };

  Dialect dialect() const { return m_database->dialect(); }
  const Database& database() const { return *m_database; }

  // While it lives, the Transact calls of this thread for this pool join `db`'s open transaction.
  // A failure that lost the transaction or is worth a retry is kept in lost(): the work that
  // opened the scope must then give up (and may be retried as a whole).
  class Joined {
   public:
    Joined(const DbPool& pool, DbConnection& db);
    ~Joined();
    Joined(const Joined&) = delete;
    Joined& operator=(const Joined&) = delete;
    const std::optional<ApiError>& lost() const { return m_lost; }
    // Keeps `error` when it is one of those (a refusal such as too little currency is an answer).
    void Note(const ApiError& error);

   private:
    friend class DbPool;
    const DbPool& m_pool;
    DbConnection& m_db;
    std::optional<ApiError> m_lost;
    Joined* m_outer;
  };

  template <class Work>
  auto Transact(TxMode mode, Work&& work) -> std::invoke_result_t<Work&, DbConnection&> {
    using R = std::invoke_result_t<Work&, DbConnection&>;
    if (Joined* joined = JoinedHere()) return RunJoined<R>(*joined, mode, work);
    constexpr int attempts = 4;
    for (int attempt = 1;; ++attempt) {
      R result = mode == TxMode::Write && m_batcher ? RunBatched<R>(*m_batcher, work) : RunPooled<R>(mode, work);
      if (!result && result.error().transient && attempt < attempts) continue;
      return result;
    }
  }

  // A write transaction that changes `playerId`'s records (a wallet above all). Where the
  // database has many writers it runs in a batch with the player's other writes waiting at the
  // time, after that player's row is locked; the outcome for the caller is Transact(Write)'s.
  template <class Work>
  auto TransactFor(const std::string& playerId, Work&& work) -> std::invoke_result_t<Work&, DbConnection&> {
    using R = std::invoke_result_t<Work&, DbConnection&>;
    if (!m_players || JoinedHere() != nullptr) return Transact(TxMode::Write, work);
    const auto players = [&](const WriteBatcher::Work& batched) { return m_players->Run(playerId, batched); };
    constexpr int attempts = 4;
    for (int attempt = 1;; ++attempt) {
      R result = RunBatched<R>(players, work);
      if (!result && result.error().transient && attempt < attempts) continue;
      return result;
    }
  }

  // Runs one statement outside an explicit transaction (schema set-up, health checks).
  Status RunScript(const std::string& sql);
  // Runs one named statement outside a transaction, for what cannot run inside one (VACUUM INTO).
  Result<DbRows> RunAlone(std::string_view statement, const DbParams& params);

  Stats stats() const;
  // The group commit, on SQLite; null elsewhere.
  const WriteBatcher* batcher() const { return m_batcher.get(); }
  // Requests carried by each commit of a group commit (SQLite's, or the players' batches).
  const Histogram& commitBatchSizes() const { return m_batcher ? m_batcher->batchSizes() : m_players->batchSizes(); }

 private:
  // Gives the connection back to the pool however the work ends, rolling back an open
  // transaction first (also when the work throws).
  class Lease {
   public:
    Lease(DbPool& pool, std::unique_ptr<DbConnection> connection)
        : m_pool(pool), m_connection(std::move(connection)) {}
    ~Lease() {
      if (m_inTransaction) m_connection->Rollback();
      m_pool.Release(std::move(m_connection));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    DbConnection& connection() { return *m_connection; }
    void SetInTransaction(bool inTransaction) { m_inTransaction = inTransaction; }

   private:
    DbPool& m_pool;
    std::unique_ptr<DbConnection> m_connection;
    bool m_inTransaction = false;
  };

  // Lends a pooled connection to a player's batches, one batch at a time.
  class Lender;

  Joined* JoinedHere() const;

  template <class R, class Work>
  static R RunJoined(Joined& joined, TxMode mode, Work& work) {
    DbConnection& db = joined.m_db;
    if (joined.m_lost) return R(*joined.m_lost);
    if (mode == TxMode::Write) {
      if (const Status saved = db.Savepoint(); !saved) {
        joined.Note(saved.error());
        return R(saved.error());
      }
    }
    R result = work(db);
    if (!result) joined.Note(result.error());
    if (mode == TxMode::Write) {
      Status ended = result ? db.ReleaseSavepoint() : db.RollbackToSavepoint();
      if (ended && !result) ended = db.ReleaseSavepoint();
      if (!ended) {
        joined.Note(ended.error());
        return R(ended.error());
      }
    }
    return result;
  }

  template <class R, class Work>
  R RunPooled(TxMode mode, Work& work) {
    bool replaceable = false;
    {
      auto acquired = Acquire(false);
      if (!acquired) return R(acquired.error());
      Lease lease(*this, std::move(acquired.value()));
      R result = RunOnce(lease, mode, work, replaceable);
      if (!replaceable) return result;
    }
    // The connection broke while it sat in the pool (the database restarted, a proxy closed it)
    // and nothing of this transaction reached the database: once more on a new connection.
    auto fresh = Acquire(true);
    if (!fresh) return R(fresh.error());
    Lease lease(*this, std::move(fresh.value()));
    return RunOnce(lease, mode, work, replaceable);
  }

  // `batcher`: a WriteBatcher, or what runs a work in one (a key's).
  template <class R, class Batcher, class Work>
  static R RunBatched(Batcher& batcher, Work& work) {
    std::optional<R> result;
    const auto run = [&](const WriteBatcher::Work& batched) {
      if constexpr (std::is_same_v<Batcher, WriteBatcher>) {
        return batcher.Run(batched);
      } else {
        return batcher(batched);
      }
    };
    const Status committed = run([&](DbConnection& db) {
      result.emplace(work(db));
      return result->ok();
    });
    if (!committed) return R(committed.error());
    if (!result) return R(ApiError::Make(ErrorCode::InternalError, "The request could not be completed."));
    return std::move(*result);
  }

  // `replaceable` tells whether the run failed only because the connection was found broken
  // before anything was written: at BEGIN, or anywhere in a read-only transaction.
  template <class Work>
  static auto RunOnce(Lease& lease, TxMode mode, Work& work, bool& replaceable)
      -> std::invoke_result_t<Work&, DbConnection&> {
    using R = std::invoke_result_t<Work&, DbConnection&>;
    DbConnection& connection = lease.connection();
    replaceable = false;
    if (const Status begun = connection.Begin(mode); !begun) {
      replaceable = !connection.Healthy();
      return R(begun.error());
    }
    lease.SetInTransaction(true);
    R result = work(connection);
    if (!result) {
      replaceable = mode == TxMode::Read && !connection.Healthy();
      return result;  // the lease rolls back
    }
    if (const Status committed = connection.Commit(); !committed) return R(committed.error());
    lease.SetInTransaction(false);
    return result;
  }

  // `fresh`: a newly opened connection, never an idle one (which may be broken the same way).
  Result<std::unique_ptr<DbConnection>> Acquire(bool fresh);
  void Release(std::unique_ptr<DbConnection> connection);
  // Closes a connection that may hold a half-done transaction, and frees its place.
  void Discard(std::unique_ptr<DbConnection> connection);

  std::shared_ptr<Database> m_database;
  std::unique_ptr<WriteBatcher> m_batcher;  // SQLite only
  std::unique_ptr<KeyedWriteBatcher> m_players;  // elsewhere
  std::size_t m_maxConnections;
  mutable std::mutex m_mutex;
  std::condition_variable m_available;
  std::vector<std::unique_ptr<DbConnection>> m_idle;
  std::size_t m_open = 0;
  std::uint64_t m_waits = 0;
  double m_waitSeconds = 0;
};

}  // namespace server
