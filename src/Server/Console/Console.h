#pragma once
// The operator console in one object, built by the Server when the console is turned on: the
// operators' sessions, the router its routes are registered with (see ConsoleRouter), the
// sections' routes, and the folder of its pages.
#include <memory>
#include <optional>

#include "Server/Clock.h"
#include "Server/Console/ConsoleRouter.h"
#include "Server/Console/ConsoleSessions.h"
#include "Server/Console/ConsoleSettings.h"
#include "Server/Console/PlayerCare.h"
#include "Server/Console/PlayerRoutes.h"
#include "Server/Console/ServiceConsoleRoutes.h"
#include "Server/Console/TitleConsoleRoutes.h"
#include "Server/Http/WebRoot.h"
#include "Server/Result.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Services/AccountService.h"
#include "Server/Services/InventoryService.h"
#include "Server/Services/TitleImportService.h"
#include "Server/Services/WalletService.h"
#include "Server/Storage/DbPool.h"

namespace server {

class Console {
 public:
  struct Dependencies {
    DbPool& pool;
    const Clock& clock;
    TitleConfigHolder& title;
    const WalletService& wallet;
    const InventoryService& inventory;
    AccountService& accounts;
    const ConsoleSettings& settings;
    PasswordHashCost passwordCost;
    PasswordLimits passwordLimits;
  };
  // Fails when the settings name a pages folder that cannot be read.
  static Result<std::unique_ptr<Console>> Open(Dependencies dependencies);
  explicit Console(Dependencies dependencies);

  ConsoleRouter& router() { return *m_router; }
  void Register(Router& router) { m_router->Register(router); }

 private:
  void AddRoutes();

  Dependencies m;
  std::optional<WebRoot> m_pages;
  ConsoleSessions m_sessions;
  std::unique_ptr<ConsoleRouter> m_router;
  PlayerCare m_players;
  ConsolePlayerRoutes m_playerRoutes;
  TitleImportService m_titles;
  TitleConsoleRoutes m_titleRoutes;
  ServiceConsoleRoutes m_serviceRoutes;
};

}  // namespace server
