#pragma once
// The open connections, so a shutdown can close the idle ones and let busy ones finish.
#include <memory>
#include <mutex>
#include <unordered_map>

namespace server {

class Connection;

class ConnectionRegistry {
 public:
  void Add(const std::shared_ptr<Connection>& connection);
  void Remove(const Connection* connection);
  void CloseAll();
  std::size_t size() const;

 private:
  mutable std::mutex m_mutex;
  std::unordered_map<const Connection*, std::weak_ptr<Connection>> m_connections;
};

}  // namespace server
