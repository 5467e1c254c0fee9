/*
 * Checks the bodies of the player routes and passes their contents to the data, economy and
 * function services. Handlers that take arguments read their fields first, test ok(), and only
 * then dereference the results and call the service, so a request with bad arguments reaches none
 * of them. The player acted on comes from context.caller, not from the body.
 */
#include "Server/Http/PlayerRoutes.h"

#include "Server/Http/JsonArgs.h"
#include "Server/Http/RequestChecks.h"

namespace server {

namespace {
constexpr std::size_t kMaxKeysPerUpdate = 50;
// Counted in bytes, unlike the limits given to JsonArgs: 100,000 characters of three bytes each
// just fit.
constexpr std::size_t kMaxValueBytes = 300'000;
}  // namespace

void PlayerRoutes::Register(Router& router) {
  // Wraps a member function as a route handler. The handler captures this, so the object must
  // outlive the router's use of it.
  auto bind = [this](auto method) { return [this, method](const RouteContext& context) { return (this->*method)(context); }; };
  router.AddJson("/v1/player/data/get", Access::Player, bind(&PlayerRoutes::GetData));
  router.AddJson("/v1/player/data/update", Access::Player, bind(&PlayerRoutes::UpdateData), Effect::Write);
  router.AddJson("/v1/player/inventory", Access::Player, bind(&PlayerRoutes::Inventory));
  router.AddJson("/v1/player/consume-item", Access::Player, bind(&PlayerRoutes::Consume), Effect::Write);
  router.AddJson("/v1/player/purchase", Access::Player, bind(&PlayerRoutes::Purchase), Effect::Write);
  router.AddJson("/v1/functions/execute", Access::Player, bind(&PlayerRoutes::Execute), Effect::Write);
}

Result<nlohmann::json> PlayerRoutes::GetData(const RouteContext& context) {
  JsonArgs args(context.body);
  const auto keys = args.NameList("Keys", Need::Optional, 100, RequestChecks::kMaxDataKeyCharacters);
  if (!args.ok()) return args.error();
  // An absent Keys and an empty list look the same to Get: both arrive as an empty vector.
  return m_data.Get(context.caller->playerId, keys.value_or(std::vector<std::string>{}));
}

Result<nlohmann::json> PlayerRoutes::UpdateData(const RouteContext& context) {
  JsonArgs args(context.body);
  const nlohmann::json* data = args.Object("Data", Need::Required);
  // A text sets the key, an empty optional removes it: {"a": "1", "b": null} sets a and removes b.
  std::map<std::string, std::optional<std::string>> changes;
  if (data != nullptr) {
    if (data->empty() || data->size() > kMaxKeysPerUpdate) {
      // The entries are still checked after this, so one answer can name both the wrong count and
      // the bad entries.
      args.Problem("Data", "Data must hold 1 to " + std::to_string(kMaxKeysPerUpdate) + " keys.");
    }
    for (const auto& [key, value] : data->items()) {
      // Must be the first test: the messages further down quote the key, which by then is known to
      // be short and without control characters.
      if (!RequestChecks::ValidDataKey(key)) {
        args.Problem("Data", "A key must have 1 to " + std::to_string(RequestChecks::kMaxDataKeyCharacters) +
                                 " characters, none of them control characters.");
      } else if (value.is_null()) {
        changes[key] = std::nullopt;
      } else if (!value.is_string()) {
        args.Problem("Data", "The value of " + key + " must be a text (or null to remove it).");
      } else if (value.get_ref<const std::string&>().size() > kMaxValueBytes) {
        args.Problem("Data", "The value of " + key + " is longer than " + std::to_string(kMaxValueBytes) + " bytes.");
      } else {
        changes[key] = value.get<std::string>();
      }
    }
  }
  // Changes may be partly filled when an entry was bad; returning here keeps that part from being
  // stored.
  if (!args.ok()) return args.error();
  if (auto status = m_data.Update(context.caller->playerId, changes); !status) return status.error();
  return nlohmann::json::object();
}

Result<nlohmann::json> PlayerRoutes::Inventory(const RouteContext& context) {
  return m_economy.Inventory(context.caller->playerId);
}

Result<nlohmann::json> PlayerRoutes::Consume(const RouteContext& context) {
  JsonArgs args(context.body);
  const auto instance = args.Name("ItemInstanceId", Need::Required, 64);
  // The lower bound of 1 keeps zero and negative counts from reaching the economy service.
  const auto count = args.Integer("ConsumeCount", Need::Required, 1, 1'000'000);
  if (!args.ok()) return args.error();
  return m_economy.Consume(context.caller->playerId, *instance, *count);
}

Result<nlohmann::json> PlayerRoutes::Purchase(const RouteContext& context) {
  JsonArgs args(context.body);
  PurchaseRequest request;
  const auto item = args.Name("ItemId", Need::Required, 128);
  const auto currency = args.Name("VirtualCurrency", Need::Required, 8);
  // A price of 0 is accepted; the upper bound is the largest signed 32-bit number.
  const auto price = args.Integer("Price", Need::Required, 0, 2'147'483'647);
  // A value of the wrong type also becomes the default here, but it has recorded a problem, so the
  // ok() test below still refuses the request.
  request.storeId = args.Name("StoreId", Need::Optional, 128).value_or("");
  request.catalogVersion = args.Name("CatalogVersion", Need::Optional, 128).value_or("");
  if (!args.ok()) return args.error();
  request.itemId = *item;
  request.currency = *currency;
  request.price = *price;
  return m_economy.Purchase(context.caller->playerId, request);
}

Result<nlohmann::json> PlayerRoutes::Execute(const RouteContext& context) {
  JsonArgs args(context.body);
  const auto name = args.Name("FunctionName", Need::Required, 64);
  // The result is dropped; reading the field still refuses a value that is not a boolean.
  args.Bool("RecordEvent", false);  // every call is recorded in the ledger anyway
  if (!args.ok()) return args.error();
  // Looked up directly because the parameter may be any JSON value. An absent one becomes an empty
  // object, while an explicit null is passed on as null.
  const auto parameter = context.body.find("FunctionParameter");
  const nlohmann::json arguments = parameter == context.body.end() ? nlohmann::json::object() : *parameter;
  // A function acts on the caller alone; a parameter naming someone else is refused, not ignored.
  if (arguments.is_object()) {
    // A set result is the refusal to return; an empty one lets the call go on.
    if (auto other = RequestChecks::NamesOnlyTheCaller(arguments, *context.caller)) return *other;
  }
  return m_functions.Execute(context.caller->playerId, *name, arguments);
}

}  // namespace server
