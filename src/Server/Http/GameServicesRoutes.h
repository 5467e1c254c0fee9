#pragma once
// The game-services identity stand-in: /v1/game-services/sign-in, server-auth-code,
// achievements/increment, achievements/list. The last three take the game-services token as
// "Authorization: Bearer".
#include "Server/Http/Router.h"
#include "Server/Services/GameServicesIdentity.h"

namespace server {

class GameServicesRoutes {
 public:
  explicit GameServicesRoutes(GameServicesIdentity& identity) : m_identity(identity) {}
  void Register(Router& router);

 private:
  Result<std::string> Account(const RouteContext& context);

  GameServicesIdentity& m_identity;
};

}  // namespace server
