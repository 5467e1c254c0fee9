#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Server/Clock.h"
#include "Server/Console/ConsoleSettings.h"
#include "Server/Http/HttpLimits.h"
#include "Server/Services/Crypto.h"
#include "Server/Services/PasswordLimits.h"
#include "Server/Storage/DbTimeouts.h"
#include "Server/Storage/Durability.h"

namespace server {

struct ServerConfig {
  std::string listenAddress = "127.0.0.1";  // loopback unless told otherwise
  unsigned short port = 8390;               // 0: any free port (see Server::port)
  std::string dataDir = ".";
  std::string databaseUrl;  // "sqlite:PATH" or "postgresql://..."; empty: sqlite:<dataDir>/pairly.db
  // Acknowledged means durable: SQLite syncs every commit unless told Normal (see Durability).
  Durability durability = Durability::Full;
  std::string databasePassword;  // PostgreSQL's, when not in databaseUrl; never logged
  DbTimeouts dbTimeouts;
  // A request that waited longer than this for a worker is answered 1123 without being run: its
  // client has most likely given up, and running it would only lengthen the queue.
  std::chrono::milliseconds queueTimeout{30000};
  // /ready says "not ready" while the disk of a SQLite database has less free than this.
  std::uint64_t minFreeDiskBytes = 64ull << 20;
  std::chrono::milliseconds readinessInterval{1000};
  // The readiness probe and the title watcher serve the operators of a standalone service; the
  // game's own embedded service (one process, one player) runs neither.
  bool operatorChecks = true;
  // An info line in the log per request answered (the pairly-server program turns it on).
  bool accessLog = false;
  // The base of the upload and download addresses handed to clients ("https://files.example");
  // empty: the listen address, for a server the clients reach directly.
  std::string publicUrl;
  std::string seedDir = PAIRLY_TITLE_SEED_DIR;
  // The web build's folder, served at /play/; empty: no web build is served.
  std::string webRoot;
  // The operator console at /console/ (off unless enabled); its pages ship with the server.
  ConsoleSettings console{.root = PAIRLY_CONSOLE_PAGES_DIR};
  // How often a running server compares the stored title revision with its own and reloads a
  // newer title; every server on one database serves an import within this time.
  std::chrono::milliseconds titleCheckInterval{5000};
  // How often a server notes itself in the database's server list (its title revision, readiness
  // and headline metrics, for the console); one silent for three of these is shown as stale.
  std::chrono::milliseconds serverListInterval{5000};
  std::string titleId = "PAIR1";
  std::size_t ioThreads = 4;
  // A write holds its worker until the commit it shares with others (see WriteBatcher); with
  // fewer workers, reads queue behind waiting writes once a hundred players play at once.
  std::size_t workerThreads = 16;
  std::size_t maxBodyBytes = 1 << 20;
  std::size_t maxFileBytes = 4 << 20;
  HttpLimits http;
  // Networks of the load balancers whose Forwarded / X-Forwarded-For name the client ("10.0.0.0/8");
  // empty: every peer is the client itself, whatever it sends.
  std::vector<std::string> trustedProxies;
  std::int64_t sessionLifetimeSeconds = 24 * 60 * 60;
  PasswordHashCost passwordCost = PasswordHashCost::Interactive();
  PasswordLimits passwordLimits;
  std::shared_ptr<const Clock> clock;  // null: the system clock

  std::string DatabaseUrl() const { return databaseUrl.empty() ? "sqlite:" + dataDir + "/pairly.db" : databaseUrl; }
};

}  // namespace server
