#pragma once
// The real backend service, started once for the whole run on a loopback port over a fresh
// SQLite database in a temporary folder, with one signed-in player whose session ticket the
// targets send, so that the routes behind the sign-in are reached.
#include <memory>
#include <string>

#include "Server/Server.h"

namespace fuzz {

class FuzzService {
 public:
  static FuzzService& Get();
  ~FuzzService();

  server::Server& service() { return *m_server; }
  const std::string& ticket() const { return m_ticket; }

 private:
  FuzzService();

  std::string m_folder;
  std::unique_ptr<server::Server> m_server;
  std::string m_ticket;
};

}  // namespace fuzz
