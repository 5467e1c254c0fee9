#pragma once
// The open connections, so a shutdown can close the idle ones and let busy ones finish, and how
// many each peer address holds, for the per-address cap.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class Connection;

class ConnectionRegistry {
 public:
  void Add(const std::shared_ptr<Connection>& connection, const std::string& peer);
  void Remove(const Connection* connection);
  void CloseAll();
  std::size_t size() const;
  std::size_t CountFrom(const std::string& peer) const;

 private:
  struct Entry {
    std::weak_ptr<Connection> connection;
    std::string peer;
  };
  mutable std::mutex m_mutex;
  std::unordered_map<const Connection*, Entry> m_connections;
  std::unordered_map<std::string, std::size_t> m_perPeer;
};

}  // namespace server
