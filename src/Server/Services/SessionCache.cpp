/*
 * Maps ticket hashes to callers under one mutex, dropping expired entries when they are looked up
 * or when the map is full.
 */
#include "Server/Services/SessionCache.h"

namespace server {

std::optional<Caller> SessionCache::Find(const std::string& ticketHash, std::int64_t nowMs) {
  std::lock_guard lock(m_mutex);
  const auto found = m_entries.find(ticketHash);
  if (found == m_entries.end()) return std::nullopt;
  // A ticket expires at the very millisecond of expiresAtMs, the same rule as in DropExpired and
  // SessionService::Authenticate.
  if (found->second.expiresAtMs <= nowMs) {
    m_entries.erase(found);
    return std::nullopt;
  }
  return found->second.caller;
}

void SessionCache::Put(const std::string& ticketHash, const Caller& caller, std::int64_t expiresAtMs,
                       std::int64_t nowMs) {
  std::lock_guard lock(m_mutex);
  // Sweeping only at capacity spares ordinary calls a scan of the whole map.
  if (m_entries.size() >= kCapacity) DropExpired(nowMs);
  // Still full of live tickets: start afresh rather than grow; they are read again on next use.
  if (m_entries.size() >= kCapacity) m_entries.clear();
  m_entries.insert_or_assign(ticketHash, Entry{caller, expiresAtMs});
}

std::size_t SessionCache::size() const {
  std::lock_guard lock(m_mutex);
  return m_entries.size();
}

// The caller must already hold m_mutex; locking it again here would deadlock, as std::mutex is not
// recursive.
void SessionCache::DropExpired(std::int64_t nowMs) {
  std::erase_if(m_entries, [nowMs](const auto& entry) { return entry.second.expiresAtMs <= nowMs; });
}

}  // namespace server
