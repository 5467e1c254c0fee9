#include "Server/Http/ConnectionRegistry.h"

#include <vector>

#include "Server/Http/Connection.h"

namespace server {

void ConnectionRegistry::Add(const std::shared_ptr<Connection>& connection, const std::string& peer) {
  std::lock_guard lock(m_mutex);
  const auto [entry, added] = m_connections.try_emplace(connection.get(), Entry{connection, peer});
  if (added) ++m_perPeer[peer];
}

void ConnectionRegistry::Remove(const Connection* connection) {
  std::lock_guard lock(m_mutex);
  const auto found = m_connections.find(connection);
  if (found == m_connections.end()) return;
  const auto count = m_perPeer.find(found->second.peer);
  if (count != m_perPeer.end() && --count->second == 0) m_perPeer.erase(count);
  m_connections.erase(found);
}

void ConnectionRegistry::CloseAll() {
  std::vector<std::shared_ptr<Connection>> open;
  {
    std::lock_guard lock(m_mutex);
    for (auto& [key, entry] : m_connections) {
      if (auto connection = entry.connection.lock()) open.push_back(std::move(connection));
    }
  }
  for (auto& connection : open) connection->Close();
}

std::size_t ConnectionRegistry::size() const {
  std::lock_guard lock(m_mutex);
  return m_connections.size();
}

std::size_t ConnectionRegistry::CountFrom(const std::string& peer) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_perPeer.find(peer);
  return found == m_perPeer.end() ? 0 : found->second;
}

}  // namespace server
