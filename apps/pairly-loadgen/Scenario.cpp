#include "Scenario.h"

namespace loadgen {

namespace http = boost::beast::http;

namespace {

struct KindRoute {
  std::string_view name;
  std::string_view target;
};

// Indexed by the numeric value of RequestKind: Store is 3 and finds "store" with its path. A kind
// added to the enum needs its row at the same position and a larger kRequestKinds.
constexpr std::array<KindRoute, kRequestKinds> kKinds = {{
    {"sign-in", "/v1/auth/device"},
    {"server-time", "/v1/title/time"},
    {"catalog", "/v1/title/catalog"},
    {"store", "/v1/title/store"},
    {"title-data", "/v1/title/data"},
    {"inventory", "/v1/player/inventory"},
    {"data-get", "/v1/player/data/get"},
    {"data-update", "/v1/player/data/update"},
    {"function", "/v1/functions/execute"},
    {"purchase", "/v1/player/purchase"},
    {"health", "/health"},
}};

constexpr std::array<std::string_view, 5> kRouteNames = {"mixed", "reads", "functions", "health", "play"};

// The gift pays for the energy pack bought in the same round, so a balance never runs dry.
constexpr std::string_view kGift =
    R"({"FunctionName":"giftGold","FunctionParameter":{"amount":200,"reason":"loadgen"},"RecordEvent":true})";
constexpr std::string_view kPurchase =
    R"({"ItemId":"ENERGY_PACK_SMALL","VirtualCurrency":"GD","Price":200,"StoreId":"DEFAULT_STORE"})";

std::vector<RequestKind> RoundOf(LoadRoute route) {
  using K = RequestKind;
  switch (route) {
    case LoadRoute::Mixed:
    case LoadRoute::Play:
      // The grant and the purchase it pays for come last and together: a paced round leaves both out.
      return {K::ServerTime, K::Catalog, K::Store,      K::TitleData, K::Inventory,
              K::DataGet,    K::DataUpdate, K::Function, K::Purchase};
    case LoadRoute::Reads: return {K::ServerTime, K::Catalog, K::Store, K::TitleData, K::Inventory};
    case LoadRoute::Functions: return {K::Function};
    case LoadRoute::Health: return {K::Health};
  }
  return {K::Health};
}

}  // namespace

std::string_view KindName(RequestKind kind) { return kKinds[static_cast<std::size_t>(kind)].name; }

std::optional<LoadRoute> ParseRoute(std::string_view name) {
  for (std::size_t i = 0; i < kRouteNames.size(); ++i) {
    if (kRouteNames[i] == name) return static_cast<LoadRoute>(i);
  }
  return std::nullopt;
}

std::string_view RouteName(LoadRoute route) { return kRouteNames[static_cast<std::size_t>(route)]; }

Scenario::Scenario(LoadRoute route, std::string host)
    : m_route(route), m_host(std::move(host)), m_round(RoundOf(route)) {}

std::string Scenario::Body(RequestKind kind, const std::string& deviceId, std::uint64_t step) {
  switch (kind) {
    case RequestKind::SignIn:
      return R"({"AndroidDeviceId":")" + deviceId + R"(","OS":"loadgen","CreateAccount":true})";
    case RequestKind::Catalog: return R"({"CatalogVersion":"MainCatalog"})";
    case RequestKind::Store: return R"({"StoreId":"DEFAULT_STORE"})";
    case RequestKind::TitleData: return R"({"Keys":["EventsGame","DailyRewards2","UpdateConfig"]})";
    case RequestKind::DataGet: return R"({"Keys":["PLAYER_DATA"]})";
    case RequestKind::DataUpdate: {
      // About the size of the game's own save record.
      const std::string filler(480, 'x');
      // The save is JSON text held in a JSON string, so its inner quotes go out with backslashes.
      // With step 7 the stored text starts with round 7, followed by 480 filler characters.
      return R"({"Data":{"PLAYER_DATA":"{\"round\":)" + std::to_string(step) + R"(,\"notes\":\")" + filler +
             R"(\"}"}})";
    }
    case RequestKind::Function: return std::string(kGift);
    case RequestKind::Purchase: return std::string(kPurchase);
    case RequestKind::ServerTime:
    case RequestKind::Inventory: return "{}";
    case RequestKind::Health: return {};
  }
  return {};
}

HttpRequest Scenario::Build(RequestKind kind, const std::string& deviceId, const std::string& ticket,
                            std::uint64_t step) const {
  const bool health = kind == RequestKind::Health;
  HttpRequest request(health ? http::verb::get : http::verb::post, kKinds[static_cast<std::size_t>(kind)].target, 11);
  request.set(http::field::host, m_host);
  if (!health) request.set(http::field::content_type, "application/json");
  if (!ticket.empty() && kind != RequestKind::SignIn) request.set(http::field::authorization, "Bearer " + ticket);
  request.keep_alive(true);
  request.body() = Body(kind, deviceId, step);
  // Derives the length header from the body, so it has to come after the body is assigned.
  request.prepare_payload();
  return request;
}

}  // namespace loadgen
