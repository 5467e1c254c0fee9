#include "Server/Storage/WriteBatcher.h"

namespace server {

namespace {

// The single writer's connection, opened on first use and kept while it is healthy.
class KeptConnection final : public WriteBatcher::Connections {
 public:
  explicit KeptConnection(Database& database) : m_database(database) {}

  Result<DbConnection*> Take(bool fresh) override {
    if (m_connection && (fresh || !m_connection->Healthy())) m_connection.reset();
    if (!m_connection) {
      auto opened = m_database.Connect();
      if (!opened) return opened.error();
      m_connection = std::move(opened.value());
    }
    return m_connection.get();
  }

  void Give(bool broken) override {
    if (broken) m_connection.reset();
  }

 private:
  Database& m_database;
  std::unique_ptr<DbConnection> m_connection;
};

std::vector<double> BatchSizeBounds() { return {1, 2, 4, 8, 16, 32, 64}; }

}  // namespace

WriteBatcher::WriteBatcher(Database& database)
    : m_ownConnections(std::make_unique<KeptConnection>(database)),
      m_connections(*m_ownConnections),
      m_ownBatchSizes(std::make_unique<Histogram>(BatchSizeBounds())),
      m_batchSizes(m_ownBatchSizes.get()) {}

WriteBatcher::WriteBatcher(Connections& connections, Opening opening, Histogram* batchSizes, Undo undo)
    : m_connections(connections),
      m_opening(std::move(opening)),
      m_undo(undo),
      m_ownBatchSizes(batchSizes == nullptr ? std::make_unique<Histogram>(BatchSizeBounds()) : nullptr),
      m_batchSizes(batchSizes == nullptr ? m_ownBatchSizes.get() : batchSizes) {}

WriteBatcher::~WriteBatcher() = default;

Status WriteBatcher::Run(const Work& work) {
  Pending pending{&work};
  std::unique_lock lock(m_mutex);
  m_queue.push_back(&pending);
  while (!pending.done) {
    if (m_leading) {
      m_finished.wait(lock);
      continue;
    }
    // Lead the next batch: everything queued so far, in arrival order.
    m_leading = true;
    std::vector<Pending*> batch;
    while (!m_queue.empty() && batch.size() < kMaxBatch) {
      batch.push_back(m_queue.front());
      m_queue.pop_front();
    }
    LeadBatch(lock, batch);
  }
  if (pending.failure) std::rethrow_exception(pending.failure);
  if (pending.error) return *pending.error;
  if (!pending.committed && (pending.kept || !pending.ran)) {
    return ApiError::Make(ErrorCode::InternalError, "The request could not be completed.");
  }
  return Ok{};
}

void WriteBatcher::LeadBatch(std::unique_lock<std::mutex>& lock, const std::vector<Pending*>& batch) {
  // However the batch ends, its members are answered and the next caller may lead: a leader
  // that left without this would leave every later write waiting for ever.
  struct Handover {
    WriteBatcher& batcher;
    std::unique_lock<std::mutex>& lock;
    const std::vector<Pending*>& batch;
    ~Handover() {
      lock.lock();
      for (Pending* member : batch) member->done = true;
      batcher.m_leading = false;
      batcher.m_finished.notify_all();
    }
  } handover{*this, lock, batch};
  lock.unlock();
  try {
    RunBatch(batch);
  } catch (...) {
    // Opening, beginning or committing threw (out of memory, say): nothing of the batch is kept.
    // The connection may hold the open transaction; closing it rolls that back.
    m_connections.Give(true);
    FailAll(batch, ApiError::Make(ErrorCode::InternalError, "The request could not be completed."));
  }
}

void WriteBatcher::FailAll(const std::vector<Pending*>& batch, const ApiError& error) {
  for (Pending* member : batch) {
    // A work that undid its own changes keeps its own answer.
    if (!member->ran || member->kept) member->error = error;
  }
}

bool WriteBatcher::RunWork(Pending& pending, DbConnection& db) {
  pending.ran = true;
  try {
    pending.kept = (*pending.work)(db);
  } catch (...) {
    pending.failure = std::current_exception();
    pending.kept = false;
  }
  return pending.kept;
}

DbConnection* WriteBatcher::Start(const std::vector<Pending*>& batch) {
  for (const bool fresh : {false, true}) {
    auto taken = m_connections.Take(fresh);
    if (!taken) {
      FailAll(batch, taken.error());
      return nullptr;
    }
    DbConnection& db = *taken.value();
    if (Status begun = db.Begin(TxMode::Write); !begun) {
      // A connection that broke while it sat idle has written nothing: once more on a new one.
      const bool broken = !db.Healthy();
      m_connections.Give(false);
      if (broken && !fresh) continue;
      FailAll(batch, begun.error());
      return nullptr;
    }
    if (m_opening) {
      if (Status opened = m_opening(db); !opened) {
        db.Rollback();
        m_connections.Give(false);
        FailAll(batch, opened.error());
        return nullptr;
      }
    }
    return &db;
  }
  return nullptr;
}

bool WriteBatcher::Restart(DbConnection& db, const std::vector<Pending*>& batch) {
  Status begun = db.Begin(TxMode::Write);
  if (begun && m_opening) begun = m_opening(db);
  if (begun) return true;
  ApiError error = begun.error();
  error.transient = error.transient || !db.Healthy();  // on a new connection they may well go through
  db.Rollback();
  m_connections.Give(false);
  FailAll(batch, error);
  return false;
}

bool WriteBatcher::RunInSavepoints(DbConnection& db, const std::vector<Pending*>& batch) {
  // All share one savepoint name: a kept request's is released as the next one's is set (one
  // round trip), a refused one is rolled back to it and leaves it set, empty, for the next.
  enum class Point { None, Empty, Holding } point = Point::None;
  for (Pending* member : batch) {
    if (point != Point::Empty) {
      const Status set = point == Point::None ? db.Savepoint() : db.RenewSavepoint();
      if (!set) return false;
      point = Point::Empty;
    }
    if (RunWork(*member, db)) {
      point = Point::Holding;
      continue;
    }
    // When undoing fails the database has already ended the transaction (it does so on some
    // I/O and memory errors) and the batch is lost.
    if (!db.RollbackToSavepoint()) return false;
  }
  return true;
}

void WriteBatcher::Commit(DbConnection& db, const std::vector<Pending*>& batch) {
  if (Status committed = db.Commit(); !committed) {
    db.Rollback();
    m_connections.Give(false);
    return FailAll(batch, committed.error());
  }
  m_connections.Give(false);
  for (Pending* member : batch) member->committed = true;
  m_batchSizes->Observe(static_cast<double>(batch.size()));
}

void WriteBatcher::RunBatch(const std::vector<Pending*>& batch) {
  DbConnection* started = Start(batch);
  if (started == nullptr) return;
  DbConnection& db = *started;
  if (batch.size() == 1) {
    // A request alone needs no savepoint: the transaction is its own.
    if (RunWork(*batch.front(), db)) return Commit(db, batch);
    db.Rollback();
    m_connections.Give(false);
    return;
  }
  if (m_undo == Undo::RunAgain) {
    bool refused = false;
    for (Pending* member : batch) {
      if (!RunWork(*member, db)) {
        refused = true;
        break;
      }
    }
    if (!refused) return Commit(db, batch);
    // Nothing of this run is kept: every request runs again, each in a savepoint, so that the
    // refusal undoes only its own request's changes.
    db.Rollback();
    for (Pending* member : batch) *member = Pending{member->work};
    if (!Restart(db, batch)) return;
  }
  if (!RunInSavepoints(db, batch)) {
    db.Rollback();
    m_connections.Give(false);
    ApiError error = ApiError::Make(ErrorCode::ServiceUnavailable, "The database is busy; try again.");
    error.transient = true;  // the other requests of the batch did nothing wrong: run them again
    return FailAll(batch, error);
  }
  Commit(db, batch);
}

}  // namespace server
