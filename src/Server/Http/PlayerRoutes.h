/*
 * Ties three services to a family of handlers that share one signature: a RouteContext goes in,
 * and JSON or an error comes out, so one Router can hold them all. The handlers keep no state of
 * their own here; whatever lasts between requests lives in the services.
 */
#pragma once
// The signed-in player's data, inventory, purchases and server functions:
// /v1/player/*, /v1/functions/execute.
#include "Server/Http/Router.h"
#include "Server/Services/EconomyService.h"
#include "Server/Services/PlayerDataService.h"
#include "Server/Services/ServerFunctions.h"

namespace server {

class PlayerRoutes {
 public:
  PlayerRoutes(PlayerDataService& data, EconomyService& economy, ServerFunctions& functions)
      : m_data(data), m_economy(economy), m_functions(functions) {}
  void Register(Router& router);

 private:
  Result<nlohmann::json> GetData(const RouteContext& context);
  Result<nlohmann::json> UpdateData(const RouteContext& context);
  Result<nlohmann::json> Inventory(const RouteContext& context);
  Result<nlohmann::json> Consume(const RouteContext& context);
  Result<nlohmann::json> Purchase(const RouteContext& context);
  Result<nlohmann::json> Execute(const RouteContext& context);

  // Held by reference, so the three services must outlive this object.
  PlayerDataService& m_data;
  EconomyService& m_economy;
  ServerFunctions& m_functions;
};

}  // namespace server
