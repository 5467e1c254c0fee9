#pragma once
// /v1/daily/today, /v1/daily/submit: the day's challenge and a result of it.
#include "Server/Http/Router.h"
#include "Server/Services/DailyChallengeService.h"

namespace server {

class DailyChallengeRoutes {
 public:
  explicit DailyChallengeRoutes(DailyChallengeService& daily) : m_daily(daily) {}
  void Register(Router& router);

 private:
  Result<nlohmann::json> Submit(const RouteContext& context);

  DailyChallengeService& m_daily;
};

}  // namespace server
