#include "Server/Seed/TitleConfig.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "Server/TimeText.h"

namespace server {

namespace {

using nlohmann::json;

ApiError Bad(const std::string& where, const std::string& what) {
  return ApiError::Make(ErrorCode::InvalidArguments, "Title configuration " + where + ": " + what, where);
}

// Keeps two cases apart: a missing key gives an empty map, since an item may have no price, while
// nullopt means that the value is there but malformed.
std::optional<PriceMap> ReadPrices(const json& object, const char* key) {
  PriceMap prices;
  const auto found = object.find(key);
  if (found == object.end()) return prices;
  if (!found->is_object()) return std::nullopt;
  for (const auto& [code, amount] : found->items()) {
    if (!amount.is_number_integer() || amount.get<std::int64_t>() < 0) return std::nullopt;
    prices[code] = amount.get<std::int64_t>();
  }
  return prices;
}

// A missing key, a value of another type and an entry that is not an object all give an empty
// string. The callers therefore need only one emptiness test for a required field.
std::string Text(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A whole amount the document may leave out (0); a fraction, a text or a number past the range of
// an amount is no amount at all.
std::optional<std::int64_t> OptionalAmount(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return 0;
  // The parser stores whole numbers from 0 up as unsigned, so the range is checked before the
  // cast: 9223372036854775807 passes and 9223372036854775808 is refused.
  if (found->is_number_unsigned()) {
    const auto value = found->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  // Negative numbers arrive here and are returned as they are; ParseCurrencies refuses them after
  // reading.
  if (found->is_number_integer()) return found->get<std::int64_t>();
  return std::nullopt;
}

Result<std::vector<CurrencyDef>> ParseCurrencies(const json& root) {
  if (!root.is_array()) return Bad("currencies", "must be a list");
  std::vector<CurrencyDef> currencies;
  for (const json& entry : root) {
    CurrencyDef currency;
    currency.code = Text(entry, "Code");
    currency.name = Text(entry, "Name");
    const auto deposit = OptionalAmount(entry, "InitialDeposit");
    const auto rechargeMax = OptionalAmount(entry, "RechargeMax");
    const auto rechargePeriod = OptionalAmount(entry, "RechargePeriodSeconds");
    if (!deposit || !rechargeMax || !rechargePeriod) {
      return Bad("currencies", "InitialDeposit, RechargeMax and RechargePeriodSeconds must be whole amounts");
    }
    currency.initialDeposit = *deposit;
    currency.rechargeMax = *rechargeMax;
    currency.rechargePeriodSeconds = *rechargePeriod;
    if (currency.code.size() != 2 || currency.initialDeposit < 0 || currency.rechargeMax < 0 ||
        currency.rechargePeriodSeconds < 0) {
      return Bad("currencies", "a currency needs a two-letter Code and non-negative amounts");
    }
    currencies.push_back(currency);
  }
  return currencies;
}

Result<Catalog> ParseCatalog(const json& root) {
  Catalog catalog;
  catalog.version = Text(root, "CatalogVersion");
  // contains has to come before the subscript: on a const JSON object, operator[] with a key that
  // is absent is undefined behaviour.
  if (catalog.version.empty() || !root.contains("Items") || !root["Items"].is_array()) {
    return Bad("catalog", "needs CatalogVersion and Items");
  }
  for (const json& entry : root["Items"]) {
    CatalogItem item;
    item.itemId = Text(entry, "ItemId");
    item.itemClass = Text(entry, "ItemClass");
    item.displayName = Text(entry, "DisplayName");
    auto prices = ReadPrices(entry, "VirtualCurrencyPrices");
    if (item.itemId.empty() || !prices) return Bad("catalog " + catalog.version, "an item needs ItemId and prices");
    item.prices = *prices;
    if (const auto bundle = entry.find("Bundle"); bundle != entry.end()) {
      auto bundled = ReadPrices(*bundle, "BundledVirtualCurrencies");
      if (!bundled) return Bad("catalog " + catalog.version, item.itemId + " has a bad bundle");
      item.bundledCurrencies = *bundled;
      // value() throws if Bundle is not an object or BundledItems is not a list of strings;
      // FromDocuments turns that into an error.
      item.bundledItems = bundle->value("BundledItems", std::vector<std::string>{});
    }
    if (const auto consumable = entry.find("Consumable"); consumable != entry.end()) {
      // A Consumable without UsageCount counts as one use. An item without Consumable leaves
      // usageCount unset, and ToJson then writes no Consumable.
      item.usageCount = consumable->value("UsageCount", std::int64_t{1});
    }
    // Looks through the items accepted so far, so the second of two equal ids is the one reported.
    // Ids have to be unique because Find returns the first match.
    if (catalog.Find(item.itemId) != nullptr) return Bad("catalog " + catalog.version, item.itemId + " appears twice");
    catalog.items.push_back(std::move(item));
  }
  return catalog;
}

Result<Store> ParseStore(const json& root) {
  Store store;
  store.storeId = Text(root, "StoreId");
  // The catalog version may be missing here; Build fills in the primary catalog once all documents
  // are read.
  store.catalogVersion = Text(root, "CatalogVersion");
  store.name = Text(root, "Name");
  if (store.storeId.empty() || !root.contains("Items") || !root["Items"].is_array()) {
    return Bad("store", "needs StoreId and Items");
  }
  for (const json& entry : root["Items"]) {
    StoreItem item;
    item.itemId = Text(entry, "ItemId");
    auto prices = ReadPrices(entry, "VirtualCurrencyPrices");
    if (item.itemId.empty() || !prices) return Bad("store " + store.storeId, "an item needs ItemId and prices");
    item.prices = *prices;
    store.items.push_back(std::move(item));
  }
  return store;
}

Result<std::vector<NewsItem>> ParseNews(const json& root) {
  if (!root.is_array()) return Bad("news", "must be a list");
  std::vector<NewsItem> news;
  for (const json& entry : root) {
    NewsItem item;
    item.newsId = Text(entry, "NewsId");
    item.title = Text(entry, "Title");
    item.body = Text(entry, "Body");
    const auto when = TimeText::Parse(Text(entry, "Timestamp"));
    if (item.newsId.empty() || !when) return Bad("news", "an item needs NewsId and a Timestamp like 2024-01-31T12:00:00.000Z");
    item.timestampMs = *when;
    news.push_back(std::move(item));
  }
  // Newest first. The sort is stable, so items with the same timestamp keep the order they have in
  // the document.
  std::stable_sort(news.begin(), news.end(), [](const NewsItem& a, const NewsItem& b) { return a.timestampMs > b.timestampMs; });
  return news;
}

Result<std::vector<AchievementDef>> ParseAchievements(const json& root) {
  if (!root.is_array()) return Bad("achievements", "must be a list");
  std::vector<AchievementDef> achievements;
  for (const json& entry : root) {
    AchievementDef def;
    def.achievementId = Text(entry, "AchievementId");
    def.name = Text(entry, "Name");
    def.description = Text(entry, "Description");
    // find is called only on an object; for anything else the end iterator stands for a missing
    // TotalSteps.
    const auto total = entry.is_object() ? entry.find("TotalSteps") : entry.end();
    // The tests run from left to right, and total is dereferenced only after it is known not to be
    // the end. The accepted range is 1 to 2147483647, so 0 and 2147483648 are both refused.
    if (def.achievementId.empty() || def.name.empty() || !entry.is_object() || total == entry.end() ||
        !total->is_number_integer() || total->get<std::int64_t>() < 1 || total->get<std::int64_t>() > INT32_MAX) {
      return Bad("achievements", "an achievement needs AchievementId, Name and a whole TotalSteps from 1");
    }
    def.totalSteps = total->get<std::int64_t>();
    const bool twice = std::any_of(achievements.begin(), achievements.end(),
                                   [&](const AchievementDef& other) { return other.achievementId == def.achievementId; });
    if (twice) return Bad("achievements", def.achievementId + " is defined twice");
    achievements.push_back(std::move(def));
  }
  return achievements;
}

Result<std::map<std::string, StatisticDef>> ParseStatistics(const json& root) {
  static const std::map<std::string, Aggregation> aggregations = {
      {"Last", Aggregation::Last}, {"Max", Aggregation::Max}, {"Min", Aggregation::Min}, {"Sum", Aggregation::Sum}};
  static const std::map<std::string, ResetFrequency> resets = {{"Never", ResetFrequency::Never},
                                                               {"Hour", ResetFrequency::Hour},
                                                               {"Day", ResetFrequency::Day},
                                                               {"Week", ResetFrequency::Week},
                                                               {"Month", ResetFrequency::Month}};
  if (!root.is_array()) return Bad("statistics", "must be a list");
  std::map<std::string, StatisticDef> statistics;
  for (const json& entry : root) {
    StatisticDef def;
    def.name = Text(entry, "StatisticName");
    const auto aggregation = aggregations.find(entry.value("Aggregation", std::string("Max")));
    const auto reset = resets.find(entry.value("ResetFrequency", std::string("Never")));
    if (def.name.empty() || aggregation == aggregations.end() || reset == resets.end()) {
      return Bad("statistics", "a statistic needs StatisticName, Aggregation (Last, Max, Min, Sum) and "
                               "ResetFrequency (Never, Hour, Day, Week, Month)");
    }
    def.aggregation = aggregation->second;
    def.reset = reset->second;
    def.serverOnly = entry.value("WrittenBy", std::string("Player")) == "Server";
    statistics[def.name] = def;
  }
  return statistics;
}

}  // namespace

// Writes the item under the same keys that ParseCatalog reads, and adds the catalog version, which
// the item does not hold itself. Bundle and Consumable appear only for items that have them.
json CatalogItem::ToJson(const std::string& catalogVersion) const {
  json item = {{"ItemId", itemId},
               {"ItemClass", itemClass},
               {"CatalogVersion", catalogVersion},
               {"DisplayName", displayName},
               {"VirtualCurrencyPrices", prices}};
  if (HasBundle()) {
    item["Bundle"] = {{"BundledVirtualCurrencies", bundledCurrencies}, {"BundledItems", bundledItems}};
  }
  // The double braces make an object with one key; single braces would make a list of two values.
  if (usageCount) item["Consumable"] = {{"UsageCount", *usageCount}};
  return item;
}

// The pointer refers to an element of items, so it is valid only while that list is neither
// changed nor destroyed.
const CatalogItem* Catalog::Find(const std::string& itemId) const {
  for (const CatalogItem& item : items) {
    if (item.itemId == itemId) return &item;
  }
  return nullptr;
}

const StoreItem* Store::Find(const std::string& itemId) const {
  for (const StoreItem& item : items) {
    if (item.itemId == itemId) return &item;
  }
  return nullptr;
}

// Parsers call value() on fields whose type they have not checked, and that throws on a mismatch.
// Catching it here lets callers handle a wrong type like any other bad document.
Result<TitleConfig> TitleConfig::FromDocuments(const std::vector<TitleDocument>& documents) {
  try {
    return Build(documents);
  } catch (const json::exception& failure) {
    return Bad("documents", std::string("a field has the wrong type (") + failure.what() + ")");
  }
}

Result<TitleConfig> TitleConfig::Build(const std::vector<TitleDocument>& documents) {
  TitleConfig config;
  for (const TitleDocument& document : documents) {
    // Title data is kept as text and not parsed, because it may come from a plain text file.
    if (document.kind == "titledata") {
      config.m_titleData[document.name] = document.body;
      continue;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which lets the message
    // name the document.
    const json root = json::parse(document.body, nullptr, false);
    if (root.is_discarded()) return Bad(document.kind + " " + document.name, "is not valid JSON");
    if (document.kind == "currencies") {
      auto currencies = ParseCurrencies(root);
      if (!currencies) return currencies.error();
      config.m_currencies = std::move(currencies.value());
    } else if (document.kind == "catalog") {
      auto catalog = ParseCatalog(root);
      if (!catalog) return catalog.error();
      // The first catalog is primary until one marked Primary comes; a later marked one replaces
      // it. For catalogs A, B (marked) and C the choice goes from A to B and stays there.
      if (root.value("Primary", false) || config.m_primaryCatalog.empty()) config.m_primaryCatalog = catalog->version;
      // std::move is only a cast, so the version is still intact when it is used as the key; the
      // catalog is emptied by the assignment after that.
      config.m_catalogs[catalog->version] = std::move(catalog.value());
    } else if (document.kind == "store") {
      auto store = ParseStore(root);
      if (!store) return store.error();
      config.m_stores[store->storeId] = std::move(store.value());
    } else if (document.kind == "news") {
      auto news = ParseNews(root);
      if (!news) return news.error();
      config.m_news = std::move(news.value());
    } else if (document.kind == "statistics") {
      auto statistics = ParseStatistics(root);
      if (!statistics) return statistics.error();
      config.m_statistics = std::move(statistics.value());
    } else if (document.kind == "achievements") {
      auto achievements = ParseAchievements(root);
      if (!achievements) return achievements.error();
      config.m_achievements = std::move(achievements.value());
    } else if (document.kind == "grants") {
      auto grants = GrantRules::Parse(root);
      if (!grants) return grants.error();
      config.m_grants = std::move(grants.value());
    }
  }
  // Every store item must be sold from a catalog item of the same id, priced in known codes.
  for (auto& [storeId, store] : config.m_stores) {
    // This has to wait until all documents are read, as a later catalog can still become the
    // primary one. The loop is not const because the chosen version is written back into the
    // store.
    if (store.catalogVersion.empty()) store.catalogVersion = config.m_primaryCatalog;
    // If there is no catalog at all, the primary version is empty too, the lookup finds nothing
    // and the store is refused.
    const Catalog* catalog = config.FindCatalog(store.catalogVersion);
    if (catalog == nullptr) return Bad("store " + storeId, "names an unknown catalog " + store.catalogVersion);
    for (const StoreItem& item : store.items) {
      if (catalog->Find(item.itemId) == nullptr) return Bad("store " + storeId, item.itemId + " is not in the catalog");
    }
  }
  for (const auto& [version, catalog] : config.m_catalogs) {
    for (const CatalogItem& item : catalog.items) {
      for (const auto& [code, amount] : item.bundledCurrencies) {
        // Checked after the loop over the documents, so a catalog may come before the currencies
        // in the list.
        if (config.Currency(code) == nullptr) return Bad("catalog " + version, item.itemId + " bundles unknown " + code);
      }
    }
  }
  // The cheat amounts are checked even when cheats are disabled, so enabling them later cannot
  // bring up an unknown currency. Without a grants document both maps are empty and pass.
  for (const auto* perFunction : {&config.m_grants.maxAmount, &config.m_grants.cheatMaxAmount}) {
    for (const auto& [function, amounts] : *perFunction) {
      for (const auto& [code, amount] : amounts) {
        if (config.Currency(code) == nullptr) return Bad("grants", function + " names unknown " + code);
      }
    }
  }
  return config;
}

Status TitleConfig::CheckPaidTables() const {
  for (const PaidTable& table : m_grants.paidTables) {
    const std::string where = "titledata " + table.titleData;
    // A table the title lacks, or text that holds no such list, pays nothing: the game reads it
    // as no rows (no events, no rewards), so there is nothing to hold to a cap.
    const auto document = m_titleData.find(table.titleData);
    if (document == m_titleData.end()) continue;
    const json root = json::parse(document->second, nullptr, false);
    const auto rows = root.is_object() ? root.find(table.rows) : root.end();
    if (rows == root.end() || !rows->is_array()) continue;
    for (std::size_t index = 0; index < rows->size(); ++index) {
      const json& row = (*rows)[index];
      const std::string named = table.rows + " row " + std::to_string(index + 1);
      if (!row.is_object()) return Bad(where, named + " is not an object");
      bool kept = true;
      for (const auto& [field, wanted] : table.when.items()) {
        const auto held = row.find(field);
        kept = kept && held != row.end() && *held == wanted;
      }
      if (!kept) continue;
      const auto amount = row.find(table.amountField);
      const std::string code = table.currency.empty() ? Text(row, table.currencyField.c_str()) : table.currency;
      if (amount == row.end() || !amount->is_number_integer() || amount->get<std::int64_t>() < 1) {
        return Bad(where, named + ": " + table.amountField + " must be a whole amount from 1");
      }
      const std::int64_t most = m_grants.MaxAmount(table.function, code);
      const std::int64_t paid = amount->get<std::int64_t>();
      if (most == 0) return Bad(where, named + " pays " + code + ", which " + table.function + " does not grant");
      if (paid > most) {
        return Bad(where, named + " pays " + std::to_string(paid) + " " + code + ", more than the " +
                              std::to_string(most) + " " + table.function + " grants a call");
      }
    }
  }
  return Ok{};
}

const CurrencyDef* TitleConfig::Currency(const std::string& code) const {
  for (const CurrencyDef& currency : m_currencies) {
    if (currency.code == code) return &currency;
  }
  return nullptr;
}

const Catalog* TitleConfig::FindCatalog(const std::string& version) const {
  // An empty version asks for the primary catalog, so a caller that names none still gets one if
  // any is stored.
  const auto found = m_catalogs.find(version.empty() ? m_primaryCatalog : version);
  return found == m_catalogs.end() ? nullptr : &found->second;
}

const Store* TitleConfig::FindStore(const std::string& storeId) const {
  const auto found = m_stores.find(storeId);
  return found == m_stores.end() ? nullptr : &found->second;
}

// Names are matched exactly, including case; nullptr tells the caller that the title does not
// define the statistic.
const StatisticDef* TitleConfig::Statistic(const std::string& name) const {
  const auto found = m_statistics.find(name);
  return found == m_statistics.end() ? nullptr : &found->second;
}

// A plain search in document order; ParseAchievements refuses repeated ids, so at most one entry
// can match.
const AchievementDef* TitleConfig::Achievement(const std::string& achievementId) const {
  for (const AchievementDef& achievement : m_achievements) {
    if (achievement.achievementId == achievementId) return &achievement;
  }
  return nullptr;
}

}  // namespace server
