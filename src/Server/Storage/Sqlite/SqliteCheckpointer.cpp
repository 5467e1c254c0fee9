#include "Server/Storage/Sqlite/SqliteCheckpointer.h"

#include <sqlite3.h>

#include "Server/Log.h"

namespace server {

SqliteCheckpointer::SqliteCheckpointer(std::string path, std::function<void()> onWriterTurn)
    : m_path(std::move(path)), m_onWriterTurn(std::move(onWriterTurn)), m_thread([this] { Loop(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

void SqliteCheckpointer::Attach(sqlite3* handle) { sqlite3_wal_hook(handle, &SqliteCheckpointer::OnCommit, this); }

int SqliteCheckpointer::OnCommit(void* self, sqlite3* handle, const char* database, int walPages) {
  auto& checkpointer = *static_cast<SqliteCheckpointer*>(self);
  if (checkpointer.m_writerFinishes.exchange(false)) {
    checkpointer.Finish(handle, database, walPages);
  } else if (walPages >= kWalPages) {
    checkpointer.Request();
  }
  return SQLITE_OK;
}

void SqliteCheckpointer::Finish(sqlite3* handle, const char* database, int walPages) {
  // Copying and syncing takes the writer a few milliseconds per hundred pages; while the thread's
  // passes ran, hundreds may have come. Let the thread copy those too, a few rounds at most.
  if (walPages - m_copiedPages.load() > 2 * kLeftForWriter && m_deferrals.load() < kWriterDeferrals) {
    ++m_deferrals;
    Request();
    return;
  }
  m_deferrals = 0;
  // The few pages written since the thread's last pass; afterwards the WAL is fully copied and
  // the next write transaction starts it over.
  sqlite3_wal_checkpoint_v2(handle, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void SqliteCheckpointer::Request() {
  {
    std::lock_guard lock(m_mutex);
    if (m_requested) return;
    m_requested = true;
  }
  m_wake.notify_one();
}

int SqliteCheckpointer::passes() const {
  std::lock_guard lock(m_mutex);
  return m_passes;
}

int SqliteCheckpointer::rounds() const {
  std::lock_guard lock(m_mutex);
  return m_rounds;
}

void SqliteCheckpointer::Loop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_requested || m_stopping; });
    if (m_stopping) break;
    lock.unlock();
    m_copiedPages = 0;
    for (int pass = 0; pass < kPassesPerRequest; ++pass) {
      const int left = Pass();
      if (left < 0) break;
      {
        std::lock_guard counting(m_mutex);
        ++m_passes;
      }
      if (left <= kLeftForWriter) break;
    }
    SyncDatabaseFile();
    lock.lock();
    ++m_rounds;
    // Commits while the passes ran asked again; the writer's last copy settles that. The request
    // is cleared before the writer's turn begins, so a round it asks for from then on is kept.
    m_requested = false;
    // Whatever is left, the writer copies at its next commit, as SQLite itself would have done
    // (also when the passes could not run): a writer faster than these passes must not grow the
    // WAL without bound.
    m_writerFinishes = true;
    if (m_onWriterTurn) {
      lock.unlock();
      m_onWriterTurn();
      lock.lock();
    }
  }
  lock.unlock();
  if (m_handle != nullptr) sqlite3_close_v2(m_handle);
}

void SqliteCheckpointer::SyncDatabaseFile() {
  // A pass that did not reach the end of the WAL leaves the pages it copied unsynced; the
  // checkpoint that does reach it syncs them all. That one is the writer's: sync them here first,
  // so that the writer's sync has only its own few pages to wait for.
  if (m_handle == nullptr) return;
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
      file->pMethods == nullptr) {
    return;
  }
  if (file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) != SQLITE_OK) Log().warn("sqlite: syncing the database failed");
}

int SqliteCheckpointer::Pass() {
  if (m_handle == nullptr) {
    if (sqlite3_open_v2(m_path.c_str(), &m_handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      Log().warn("sqlite: the checkpoint connection cannot open: {}",
                 m_handle ? sqlite3_errmsg(m_handle) : "out of memory");
      sqlite3_close_v2(m_handle);
      m_handle = nullptr;
      return -1;
    }
    // A connection learns that the database is in WAL mode when it first reads it; until then
    // a checkpoint has nothing to work on.
    if (sqlite3_exec(m_handle, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
      Log().warn("sqlite: the checkpoint connection cannot read: {}", sqlite3_errmsg(m_handle));
      sqlite3_close_v2(m_handle);
      m_handle = nullptr;
      return -1;
    }
  }
  // PASSIVE waits for no reader or writer, and none waits for it.
  int walPages = 0;
  int copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(m_handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walPages, &copied);
  if (rc != SQLITE_OK) {
    if ((rc & 0xff) != SQLITE_BUSY) {
      LogLimited(spdlog::level::warn, "sqlite.checkpoint", std::string("sqlite: checkpoint failed: ") + sqlite3_errmsg(m_handle));
    }
    return -1;
  }
  if (walPages < 0) return -1;  // not in WAL mode
  m_copiedPages = copied;
  return walPages - copied;
}

}  // namespace server
