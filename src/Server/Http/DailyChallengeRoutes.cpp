#include "Server/Http/DailyChallengeRoutes.h"

#include "Server/Http/JsonArgs.h"

namespace server {

namespace {

// More taps than a 40-card board takes in any honest game (every pair missed many times over).
constexpr std::size_t kMaxTaps = 4000;

}  // namespace

void DailyChallengeRoutes::Register(Router& router) {
  // A write: the first ask of a day stores its seed.
  router.AddJson("/v1/daily/today", Access::Player,
                 [this](const RouteContext& context) { return m_daily.Today(context.caller->playerId); }, Effect::Write);
  router.AddJson("/v1/daily/submit", Access::Player, [this](const RouteContext& context) { return Submit(context); },
                 Effect::Write);
}

Result<nlohmann::json> DailyChallengeRoutes::Submit(const RouteContext& context) {
  JsonArgs args(context.body);
  DailyResult result;
  result.day = args.String("Day", Need::Required, 10).value_or("");
  result.timeMs = args.Integer("TimeMs", Need::Required, 0, INT32_MAX).value_or(0);
  result.attempts = args.Integer("Attempts", Need::Required, 0, INT32_MAX).value_or(0);
  const auto taps = context.body.find("Taps");
  if (taps == context.body.end() || !taps->is_array() || taps->size() > kMaxTaps) {
    args.Problem("Taps", "Taps must be a list of at most " + std::to_string(kMaxTaps) + " card positions.");
  } else {
    for (const nlohmann::json& tap : *taps) {
      if (!tap.is_number_integer() || tap.get<std::int64_t>() < 0 || tap.get<std::int64_t>() > 1000) {
        args.Problem("Taps", "Each tap must be a card position from 0.");
        break;
      }
      result.taps.push_back(tap.get<int>());
    }
  }
  if (!args.ok()) return args.error();
  return m_daily.Submit(context.caller->playerId, result);
}

}  // namespace server
