#include "Server/Storage/WriteBatcher.h"

namespace server {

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
    m_connection.reset();
    FailAll(batch, ApiError::Make(ErrorCode::InternalError, "The request could not be completed."));
  }
}

Result<DbConnection*> WriteBatcher::Connection() {
  if (m_connection && !m_connection->Healthy()) m_connection.reset();
  if (!m_connection) {
    auto opened = m_database.Connect();
    if (!opened) return opened.error();
    m_connection = std::move(opened.value());
  }
  return m_connection.get();
}

void WriteBatcher::FailAll(const std::vector<Pending*>& batch, const ApiError& error) {
  for (Pending* member : batch) {
    // A work that undid its own changes keeps its own answer.
    if (!member->ran || member->kept) member->error = error;
  }
}

bool WriteBatcher::RunInSavepoint(DbConnection& db, Pending& pending) {
  if (!db.Savepoint()) return false;
  pending.ran = true;
  try {
    pending.kept = (*pending.work)(db);
  } catch (...) {
    pending.failure = std::current_exception();
    pending.kept = false;
  }
  if (pending.kept) return db.ReleaseSavepoint().ok();
  // Undo this request alone. When that fails, the database has already ended the transaction
  // (it does so on some I/O and memory errors) and the batch is lost.
  return db.RollbackToSavepoint().ok() && db.ReleaseSavepoint().ok();
}

void WriteBatcher::RunBatch(const std::vector<Pending*>& batch) {
  auto connection = Connection();
  if (!connection) return FailAll(batch, connection.error());
  DbConnection& db = *connection.value();
  if (Status begun = db.Begin(TxMode::Write); !begun) return FailAll(batch, begun.error());
  for (Pending* member : batch) {
    if (!RunInSavepoint(db, *member)) {
      db.Rollback();
      ApiError lost = ApiError::Make(ErrorCode::ServiceUnavailable, "The database is busy; try again.");
      lost.transient = true;  // the other requests of the batch did nothing wrong: run them again
      return FailAll(batch, lost);
    }
  }
  if (Status committed = db.Commit(); !committed) {
    db.Rollback();
    return FailAll(batch, committed.error());
  }
  for (Pending* member : batch) member->committed = true;
}

}  // namespace server
