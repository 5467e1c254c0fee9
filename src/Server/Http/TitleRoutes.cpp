/*
 * Registers the title routes, all of which need a signed-in player. Each handler reads its
 * arguments, stops at the first sign of a bad one, then asks the title service. Data, catalog and
 * store go through the reply cache, keyed by configuration generation and arguments; news and time
 * are built on each request. The handlers capture this object, so it must outlive the router's use
 * of them.
 */
#include "Server/Http/TitleRoutes.h"

#include "Server/Http/JsonArgs.h"

namespace server {

namespace {

// A cache key from the parts of a request that decide its reply; each part is prefixed with its
// length, so no two different requests share a key whatever characters their parts hold.
std::string KeyOf(const char* kind, const std::vector<std::string>& parts) {
  // KeyOf("data", {"a", "bc"}) gives "data 1:a 2:bc", while the single part "a 2:bc" gives "data
  // 6:a 2:bc". The kind in front keeps routes apart in the shared cache.
  std::string key = kind;
  for (const std::string& part : parts) {
    key += ' ';
    key += std::to_string(part.size());
    key += ':';
    key += part;
  }
  return key;
}

}  // namespace

void TitleRoutes::Register(Router& router) {
  router.AddJsonText("/v1/title/data", Access::Player, [this](const RouteContext& context) -> Result<std::string> {
    JsonArgs args(context.body);
    const auto keys = args.StringList("Keys", Need::Optional, 100, 128).value_or(std::vector<std::string>{});
    if (!args.ok()) return args.error();
    // The keys enter in the order sent, so the same names in another order are kept as a separate
    // reply.
    return m_replies.Get(m_title.ConfigGeneration(), KeyOf("data", keys),
                         [&]() -> Result<nlohmann::json> { return m_title.TitleData(keys); });
  });
  router.AddJson("/v1/title/news", Access::Player, [this](const RouteContext& context) -> Result<nlohmann::json> {
    JsonArgs args(context.body);
    const auto count = args.Integer("Count", Need::Optional, 1, 100);
    if (!args.ok()) return args.error();
    // Without a Count, 10 items are asked for. The range of 1 to 100 rules out negative numbers,
    // so the cast to an unsigned size cannot wrap.
    return m_title.News(static_cast<std::size_t>(count.value_or(10)));
  });
  router.AddJson("/v1/title/time", Access::Player,
                 [this](const RouteContext&) -> Result<nlohmann::json> { return m_title.ServerTime(); });
  router.AddJsonText("/v1/title/catalog", Access::Player, [this](const RouteContext& context) -> Result<std::string> {
    JsonArgs args(context.body);
    const std::string version = args.Name("CatalogVersion", Need::Optional, 128).value_or("");
    if (!args.ok()) return args.error();
    return m_replies.Get(m_title.ConfigGeneration(), KeyOf("catalog", {version}),
                         [&] { return m_title.Catalog(version); });
  });
  router.AddJsonText("/v1/title/store", Access::Player, [this](const RouteContext& context) -> Result<std::string> {
    JsonArgs args(context.body);
    const auto store = args.Name("StoreId", Need::Required, 128);
    const std::string version = args.Name("CatalogVersion", Need::Optional, 128).value_or("");
    if (!args.ok()) return args.error();
    // The store is dereferenced only here, after the ok() check has passed.
    return m_replies.Get(m_title.ConfigGeneration(), KeyOf("store", {*store, version}),
                         [&] { return m_title.Store(*store, version); });
  });
}

}  // namespace server
