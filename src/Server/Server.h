#pragma once
// The backend service in one object, for the pairly-server program, the game's embedded mode and
// the tests: Start binds its port, opens the database (creating or migrating its schema and
// seeding an empty one), and serves on a small I/O thread pool with the database work on a worker pool; Stop
// refuses new requests, lets the ones in flight finish, closes the connections and the database.
#include <memory>
#include <string>

#include "Server/Http/HttpRequest.h"
#include "Server/Http/HttpResponse.h"
#include "Server/Result.h"
#include "Server/ServerConfig.h"

namespace server {

class Metrics;

class Server {
 public:
  explicit Server(ServerConfig config);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  Status Start();
  void Stop();
  bool running() const;
  unsigned short port() const;
  // "http://127.0.0.1:8390"
  std::string baseUrl() const;
  // Where the operator console is served ("http://127.0.0.1:8391/console/"); empty when it is off.
  std::string consoleUrl() const;
  std::string databaseDescription() const;
  const Metrics& metrics() const;
  // Reads the stored title configuration again now (SIGHUP); on failure the current one stays.
  Status ReloadTitle();
  // The first step of a stop for a rolling restart: /ready answers 503 and every answer closes
  // its connection, while requests are still served, so a load balancer takes this server out
  // before Stop closes the port.
  void BeginDrain();
  // Writes this server's note in the database's server list now (see ServerRegistry); it is
  // written every serverListInterval anyway. Only while running with the operator checks.
  Status RefreshServerList();
  // The answer of the routes to `request`, as a connection hands it to them, for a caller in the
  // same process that has no socket (the fuzz targets). Only while running.
  HttpResponse Handle(const HttpRequest& request) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace server
