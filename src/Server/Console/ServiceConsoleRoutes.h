#pragma once
// The console's Service section, for any operator: every server that shares the database as its
// server list has it (address, version, readiness, the title revision it runs, headline metrics,
// stale ones marked), with the stored title revision beside them.
//   GET /console/api/servers
#include "Server/Clock.h"
#include "Server/Console/ConsoleRouter.h"
#include "Server/Storage/DbPool.h"

namespace server {

class ServiceConsoleRoutes {
 public:
  ServiceConsoleRoutes(DbPool& pool, const Clock& clock) : m_pool(pool), m_clock(clock) {}
  void Register(ConsoleRouter& console);

 private:
  DbPool& m_pool;
  const Clock& m_clock;
};

}  // namespace server
