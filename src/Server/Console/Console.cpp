#include "Server/Console/Console.h"

namespace server {

Result<std::unique_ptr<Console>> Console::Open(Dependencies dependencies) {
  auto console = std::make_unique<Console>(dependencies);
  if (!dependencies.settings.root.empty()) {
    console->m_pages.emplace(dependencies.settings.root);
    if (!console->m_pages->Open()) {
      return ApiError::Make(ErrorCode::InternalError,
                            "The console's pages folder " + dependencies.settings.root + " is not a readable folder.");
    }
  }
  console->m_router = std::make_unique<ConsoleRouter>(console->m_sessions,
                                                      console->m_pages ? &*console->m_pages : nullptr,
                                                      dependencies.settings);
  console->AddRoutes();
  return console;
}

Console::Console(Dependencies dependencies)
    : m(dependencies),
      m_sessions(m.pool, m.clock, m.settings, m.passwordCost, m.passwordLimits),
      m_players(PlayerCare::Dependencies{m.pool, m.clock, m.title, m.wallet, m.inventory, m.accounts}),
      m_playerRoutes(m_players, GrantAudit(m.pool, m.clock), m.title),
      m_titles(m.pool, m.title, m.clock),
      m_titleRoutes(m_titles),
      m_serviceRoutes(m.pool, m.clock) {}

// Each section's routes, registered with the console's router.
void Console::AddRoutes() {
  m_playerRoutes.Register(*m_router);
  m_titleRoutes.Register(*m_router);
  m_serviceRoutes.Register(*m_router);
}

}  // namespace server
