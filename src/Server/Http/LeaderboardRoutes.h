/*
 * Registers these routes and hands their checked arguments to a LeaderboardService, which is held
 * by reference and must outlive this object.
 */
#pragma once
// /v1/leaderboard/get, /v1/leaderboard/around-player, /v1/statistics/update.
#include "Server/Http/Router.h"
#include "Server/Services/LeaderboardService.h"

namespace server {

class LeaderboardRoutes {
 public:
  explicit LeaderboardRoutes(LeaderboardService& leaderboards) : m_leaderboards(leaderboards) {}
  void Register(Router& router);

 private:
  Result<nlohmann::json> Update(const RouteContext& context);

  LeaderboardService& m_leaderboards;
};

}  // namespace server
