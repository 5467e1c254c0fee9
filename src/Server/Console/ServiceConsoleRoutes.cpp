#include "Server/Console/ServiceConsoleRoutes.h"

#include "Server/Services/ServerRegistry.h"

namespace server {

void ServiceConsoleRoutes::Register(ConsoleRouter& console) {
  console.Get("/servers", OperatorRole::Viewer,
              [this](const ConsoleRequest&) { return ServerRegistry::List(m_pool, m_clock); });
}

}  // namespace server
