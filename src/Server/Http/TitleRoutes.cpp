#include "Server/Http/TitleRoutes.h"

#include "Server/Http/JsonArgs.h"

namespace server {

void TitleRoutes::Register(Router& router) {
  router.AddJson("/v1/title/data", Access::Player, [this](const RouteContext& context) -> Result<nlohmann::json> {
    JsonArgs args(context.body);
    const auto keys = args.StringList("Keys", Need::Optional, 100, 128);
    if (!args.ok()) return args.error();
    return m_title.TitleData(keys.value_or(std::vector<std::string>{}));
  });
  router.AddJson("/v1/title/news", Access::Player, [this](const RouteContext& context) -> Result<nlohmann::json> {
    JsonArgs args(context.body);
    const auto count = args.Integer("Count", Need::Optional, 1, 100);
    if (!args.ok()) return args.error();
    return m_title.News(static_cast<std::size_t>(count.value_or(10)));
  });
  router.AddJson("/v1/title/time", Access::Player,
                 [this](const RouteContext&) -> Result<nlohmann::json> { return m_title.ServerTime(); });
  router.AddJson("/v1/title/catalog", Access::Player, [this](const RouteContext& context) -> Result<nlohmann::json> {
    JsonArgs args(context.body);
    const auto version = args.String("CatalogVersion", Need::Optional, 128);
    if (!args.ok()) return args.error();
    return m_title.Catalog(version.value_or(""));
  });
  router.AddJson("/v1/title/store", Access::Player, [this](const RouteContext& context) -> Result<nlohmann::json> {
    JsonArgs args(context.body);
    const auto store = args.String("StoreId", Need::Required, 128);
    const auto version = args.String("CatalogVersion", Need::Optional, 128);
    if (!args.ok()) return args.error();
    return m_title.Store(*store, version.value_or(""));
  });
}

}  // namespace server
