/*
 * Maps each connection's address to a weak_ptr under a mutex, so being listed keeps no connection
 * alive.
 */
#include "Server/Http/ConnectionRegistry.h"

#include <vector>

#include "Server/Http/Connection.h"

namespace server {

void ConnectionRegistry::Add(const std::shared_ptr<Connection>& connection) {
  std::lock_guard lock(m_mutex);
  m_connections[connection.get()] = connection;
}

void ConnectionRegistry::Remove(const Connection* connection) {
  std::lock_guard lock(m_mutex);
  m_connections.erase(connection);
}

void ConnectionRegistry::CloseAll() {
  // Outlives the lock below: dropping a last reference runs the connection's destructor, whose
  // call to Remove takes the same mutex.
  std::vector<std::shared_ptr<Connection>> open;
  {
    std::lock_guard lock(m_mutex);
    for (auto& [key, weak] : m_connections) {
      if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
  }
  for (auto& connection : open) connection->Close();
}

std::size_t ConnectionRegistry::size() const {
  std::lock_guard lock(m_mutex);
  return m_connections.size();
}

}  // namespace server
