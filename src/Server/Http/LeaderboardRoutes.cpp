/*
 * Checks the arguments of the leaderboard and statistics routes and passes them to the leaderboard
 * service. The two reads do so in their lambdas, the write in Update. Where a route concerns one
 * player, the id comes from context.caller, not from the body. The handlers capture this object,
 * so it must outlive their use by the router.
 */
#include "Server/Http/LeaderboardRoutes.h"

#include "Server/Http/JsonArgs.h"

namespace server {

void LeaderboardRoutes::Register(Router& router) {
  router.AddJson("/v1/leaderboard/get", Access::Player, [this](const RouteContext& context) -> Result<nlohmann::json> {
    JsonArgs args(context.body);
    const auto name = args.Name("StatisticName", Need::Required, 128);
    const auto start = args.Integer("StartPosition", Need::Optional, 0, 1'000'000);
    const auto count = args.Integer("MaxResultsCount", Need::Optional, 1, 100);
    if (!args.ok()) return args.error();
    // After ok() the required name is certain to be set; the optional numbers may still be empty
    // and fall back to 0 and 10.
    return m_leaderboards.FromPosition(*name, start.value_or(0), count.value_or(10));
  });
  router.AddJson("/v1/leaderboard/around-player", Access::Player,
                 [this](const RouteContext& context) -> Result<nlohmann::json> {
                   JsonArgs args(context.body);
                   const auto name = args.Name("StatisticName", Need::Required, 128);
                   const auto count = args.Integer("MaxResultsCount", Need::Optional, 1, 100);
                   if (!args.ok()) return args.error();
                   return m_leaderboards.AroundPlayer(context.caller->playerId, *name, count.value_or(10));
                 });
  router.AddJson("/v1/statistics/update", Access::Player,
                 [this](const RouteContext& context) { return Update(context); }, Effect::Write);
}

Result<nlohmann::json> LeaderboardRoutes::Update(const RouteContext& context) {
  JsonArgs args(context.body);
  std::vector<StatisticUpdate> updates;
  const auto list = context.body.find("Statistics");
  if (list == context.body.end() || !list->is_array() || list->empty() || list->size() > 25) {
    args.Problem("Statistics", "Statistics must be a list of 1 to 25 {StatisticName, Value}.");
  } else {
    for (const nlohmann::json& entry : *list) {
      if (!entry.is_object()) {
        args.Problem("Statistics", "Each statistic must be an object.");
        continue;
      }
      // Entries share the same field names, so each gets a reader of its own and its problems are
      // copied to args with a prefix: a missing Value is reported as Statistics.Value.
      JsonArgs one(entry);
      const auto name = one.Name("StatisticName", Need::Required, 128);
      // The reader returns 64 bits but the range is that of 32: 2147483648 is refused.
      const auto value = one.Integer("Value", Need::Required, INT32_MIN, INT32_MAX);
      if (!one.ok()) {
        for (const auto& [field, messages] : one.error().details) {
          for (const auto& message : messages) args.Problem("Statistics." + field, message);
        }
        continue;
      }
      updates.push_back({*name, *value});
    }
  }
  // One bad entry refuses the whole list, so the service gets either all the updates or none.
  if (!args.ok()) return args.error();
  if (auto status = m_leaderboards.Update(context.caller->playerId, updates); !status) return status.error();
  return nlohmann::json::object();
}

}  // namespace server
