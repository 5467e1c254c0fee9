#pragma once
// The console's Players and Audit API: reading for every operator, putting right for support.
#include "Server/Admin/GrantAudit.h"
#include "Server/Console/ConsoleRouter.h"
#include "Server/Console/PlayerCare.h"

namespace server {

class ConsolePlayerRoutes {
 public:
  ConsolePlayerRoutes(PlayerCare& players, GrantAudit audit, TitleConfigHolder& title)
      : m_players(players), m_audit(audit), m_title(title) {}
  void Register(ConsoleRouter& console);

 private:
  Result<nlohmann::json> Search(const ConsoleRequest& request);
  Result<nlohmann::json> Player(const ConsoleRequest& request);
  Result<nlohmann::json> Ledger(const ConsoleRequest& request);
  Result<nlohmann::json> ChangeBalance(const ConsoleRequest& request, int sign);
  Result<nlohmann::json> Revoke(const ConsoleRequest& request);
  Result<nlohmann::json> Unlock(const ConsoleRequest& request);
  Result<nlohmann::json> Audit(const ConsoleRequest& request);

  PlayerCare& m_players;
  GrantAudit m_audit;
  TitleConfigHolder& m_title;
};

}  // namespace server
