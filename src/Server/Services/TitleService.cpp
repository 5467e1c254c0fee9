/*
 * Builds JSON replies from the title configuration and the clock, without touching a database.
 * Each configuration reply fetches the configuration once and works from that one object
 * throughout. Lookups that can miss return an error naming the request field at fault, while title
 * data simply leaves unknown keys out.
 */
#include "Server/Services/TitleService.h"

#include <algorithm>

#include "Server/TimeText.h"

namespace server {

nlohmann::json TitleService::TitleData(const std::vector<std::string>& keys) const {
  const auto config = m_config.Get();
  nlohmann::json data = nlohmann::json::object();
  for (const auto& [key, value] : config->titleData()) {
    if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) data[key] = value;
  }
  return {{"Data", data}};
}

nlohmann::json TitleService::News(std::size_t count) const {
  const auto config = m_config.Get();
  nlohmann::json news = nlohmann::json::array();
  for (const NewsItem& item : config->news()) {
    // Items are taken from the front in configured order without sorting, so newest first depends
    // on the configuration. A count of 0 gives an empty array.
    if (news.size() >= count) break;
    news.push_back({{"NewsId", item.newsId},
                    {"Timestamp", TimeText::Format(item.timestampMs)},
                    {"Title", item.title},
                    {"Body", item.body}});
  }
  return {{"News", news}};
}

nlohmann::json TitleService::ServerTime() const { return {{"Time", TimeText::Format(m_clock.NowMs())}}; }

Result<nlohmann::json> TitleService::Catalog(const std::string& version) const {
  const auto config = m_config.Get();
  // The server:: prefix is needed because inside this class the plain name Catalog means the
  // method, which hides the type.
  const server::Catalog* catalog = config->FindCatalog(version);
  if (catalog == nullptr) {
    return ApiError::Make(ErrorCode::CatalogNotFound, "There is no catalog " + version + ".", "CatalogVersion");
  }
  nlohmann::json items = nlohmann::json::array();
  // Items are written with the version of the catalog that was found, not with the requested text.
  for (const CatalogItem& item : catalog->items) items.push_back(item.ToJson(catalog->version));
  return nlohmann::json{{"Catalog", items}};
}

Result<nlohmann::json> TitleService::Store(const std::string& storeId, const std::string& catalogVersion) const {
  const auto config = m_config.Get();
  const server::Store* store = config->FindStore(storeId);
  if (store == nullptr) return ApiError::Make(ErrorCode::StoreNotFound, "There is no store " + storeId + ".", "StoreId");
  // An empty version accepts whatever catalog the store uses. A different one is refused, so a
  // client does not match the store's prices to items of another catalog.
  if (!catalogVersion.empty() && catalogVersion != store->catalogVersion) {
    return ApiError::Make(ErrorCode::CatalogNotFound,
                          "The store " + storeId + " sells from the catalog " + store->catalogVersion + ".",
                          "CatalogVersion");
  }
  nlohmann::json items = nlohmann::json::array();
  for (const StoreItem& item : store->items) {
    nlohmann::json entry = {{"ItemId", item.itemId}, {"VirtualCurrencyPrices", item.prices}};
    // The RM price is copied, not moved: an item with RM at 499 shows 499 both here and under
    // VirtualCurrencyPrices.
    if (const auto rm = item.prices.find("RM"); rm != item.prices.end()) {
      entry["RealCurrencyPrices"] = {{"RM", rm->second}};
    }
    items.push_back(entry);
  }
  return nlohmann::json{{"Store", items},
                        {"StoreId", store->storeId},
                        {"CatalogVersion", store->catalogVersion},
                        {"MarketingData", {{"DisplayName", store->name}}}};
}

}  // namespace server
