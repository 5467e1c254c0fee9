#include "Server/Storage/DbPool.h"

namespace server {

namespace {
// The innermost Joined scope of this thread (see DbPool::Joined).
thread_local DbPool::Joined* t_joined = nullptr;
}  // namespace

DbPool::Joined::Joined(const DbPool& pool, DbConnection& db) : m_pool(pool), m_db(db), m_outer(t_joined) {
  t_joined = this;
}

DbPool::Joined::~Joined() { t_joined = m_outer; }

// The first serious failure stays; later ones do not replace it, and RunJoined answers each
// further step with it.
void DbPool::Joined::Note(const ApiError& error) {
  if (!m_lost && (error.transient || HttpStatusFor(error.code) >= 500)) m_lost = error;
}

// Searches outwards, so a nested scope of another pool does not hide this pool's own.
DbPool::Joined* DbPool::JoinedHere() const {
  for (Joined* joined = t_joined; joined != nullptr; joined = joined->m_outer) {
    if (&joined->m_pool == this) return joined;
  }
  return nullptr;
}

class DbPool::Lender final : public WriteBatcher::Connections {
 public:
  explicit Lender(DbPool& pool) : m_pool(pool) {}
  ~Lender() override { Give(false); }

  Result<DbConnection*> Take(bool fresh) override {
    auto acquired = m_pool.Acquire(fresh);
    if (!acquired) return acquired.error();
    m_connection = std::move(acquired.value());
    return m_connection.get();
  }

  void Give(bool broken) override {
    if (!m_connection) return;
    if (broken) {
      m_pool.Discard(std::move(m_connection));
    } else {
      m_pool.Release(std::move(m_connection));
    }
  }

 private:
  DbPool& m_pool;
  std::unique_ptr<DbConnection> m_connection;
};

DbPool::DbPool(std::shared_ptr<Database> database, std::size_t maxConnections)
    : m_database(std::move(database)), m_maxConnections(maxConnections == 0 ? 1 : maxConnections) {
  if (m_database->dialect() == Dialect::Sqlite) {
    m_batcher = std::make_unique<WriteBatcher>(*m_database);
    return;
  }
  // Every batch of a player's writes locks the player's row first, as a purchase does, so the
  // batches of two servers, whatever their members, take that player's locks in one order.
  m_players = std::make_unique<KeyedWriteBatcher>(
      [this] { return std::make_unique<Lender>(*this); },
      [](DbConnection& db, const std::string& playerId) -> Status {
        auto locked = db.Run("player.lock", {playerId});
        if (!locked) return locked.error();
        return Ok{};  // an unknown player: each request's own work says so
      });
}

DbPool::~DbPool() { m_players.reset(); }  // its lenders give back to this pool

Result<std::unique_ptr<DbConnection>> DbPool::Acquire(bool fresh) {
  std::unique_lock lock(m_mutex);
  const auto available = [this] { return !m_idle.empty() || m_open < m_maxConnections; };
  if (!available()) {
    ++m_waits;
    const auto began = std::chrono::steady_clock::now();
    m_available.wait(lock, available);
    m_waitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  if (!m_idle.empty()) {
    std::unique_ptr<DbConnection> connection = std::move(m_idle.back());
    m_idle.pop_back();
    // A fresh one is wanted: below the limit the idle one goes back, at the limit it is given up.
    // With 4 of 4 open, m_open goes to 3 here and back to 4 below.
    if (!fresh) return connection;
    if (m_open < m_maxConnections) {
      m_idle.push_back(std::move(connection));
    } else {
      --m_open;  // its place goes to the new one
    }
  }
  ++m_open;
  // Connecting can be slow, so it runs unlocked; the place is already counted, and is given back
  // if it fails.
  lock.unlock();
  auto connection = m_database->Connect();
  if (!connection) {
    lock.lock();
    --m_open;
    m_available.notify_one();
  }
  return connection;
}

void DbPool::Release(std::unique_ptr<DbConnection> connection) {
  std::lock_guard lock(m_mutex);
  if (connection->Healthy()) {
    m_idle.push_back(std::move(connection));
  } else {
    --m_open;  // a broken connection is dropped; the next Acquire opens a fresh one
  }
  // Both branches free a place, so one waiter can go on either way.
  m_available.notify_one();
}

void DbPool::Discard(std::unique_ptr<DbConnection> connection) {
  connection.reset();
  std::lock_guard lock(m_mutex);
  --m_open;
  m_available.notify_one();
}

DbPool::Stats DbPool::stats() const {
  std::lock_guard lock(m_mutex);
  return Stats{m_maxConnections, m_open, m_open - m_idle.size(), m_waits, m_waitSeconds};
}

Status DbPool::RunScript(const std::string& sql) {
  auto acquired = Acquire(false);
  if (!acquired) return acquired.error();
  Lease lease(*this, std::move(acquired.value()));
  return lease.connection().RunScript(sql);
}

Result<DbRows> DbPool::RunAlone(std::string_view statement, const DbParams& params) {
  auto acquired = Acquire(false);
  if (!acquired) return acquired.error();
  Lease lease(*this, std::move(acquired.value()));
  return lease.connection().Run(statement, params);
}

}  // namespace server
