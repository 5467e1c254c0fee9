#include "Server/Storage/KeyedWriteBatcher.h"

namespace server {

KeyedWriteBatcher::KeyedWriteBatcher(MakeConnections makeConnections, Opening opening)
    : m_makeConnections(std::move(makeConnections)),
      m_opening(std::move(opening)),
      m_batchSizes({1, 2, 4, 8, 16, 32, 64}) {}

Status KeyedWriteBatcher::Run(const std::string& key, const WriteBatcher::Work& work) {
  Entry* entry = nullptr;
  {
    std::lock_guard lock(m_mutex);
    entry = &m_entries[key];
    if (!entry->batcher) {
      entry->connections = m_makeConnections();
      WriteBatcher::Opening opening;
      if (m_opening) opening = [this, key](DbConnection& db) { return m_opening(db, key); };
      // A savepoint costs a round trip to the database: set one only when a request refuses.
      entry->batcher = std::make_unique<WriteBatcher>(*entry->connections, std::move(opening), &m_batchSizes,
                                                      WriteBatcher::Undo::RunAgain);
    }
    ++entry->users;
  }
  // The last user removes the key's batcher, also when the work throws.
  struct Leave {
    KeyedWriteBatcher& owner;
    const std::string& key;
    Entry& entry;
    ~Leave() {
      std::lock_guard lock(owner.m_mutex);
      if (--entry.users == 0) owner.m_entries.erase(key);
    }
  } leave{*this, key, *entry};
  return entry->batcher->Run(work);
}

}  // namespace server
