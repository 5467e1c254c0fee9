#include "Server/Console/TitleSections.h"

#include <set>

#include "Server/TimeText.h"

namespace server {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kAggregations[] = {"Last", "Max", "Min", "Sum"};
constexpr const char* kResets[] = {"Never", "Hour", "Day", "Week", "Month"};

Json Prices(const PriceMap& prices) {
  Json out = Json::object();
  for (const auto& [code, amount] : prices) out[code] = amount;
  return out;
}

Json Currencies(const TitleConfig& config) {
  Json out = Json::object();
  for (const CurrencyDef& currency : config.currencies()) {
    out[currency.code] = {{"Name", currency.name},
                          {"InitialDeposit", currency.initialDeposit},
                          {"RechargeMax", currency.rechargeMax},
                          {"RechargePeriodSeconds", currency.rechargePeriodSeconds}};
  }
  return out;
}

Json Catalogs(const TitleConfig& config) {
  Json out = Json::object();
  for (const auto& [version, catalog] : config.catalogs()) {
    out[version] = {{"Primary", version == config.primaryCatalog()}};
    for (const CatalogItem& item : catalog.items) {
      Json entry = {{"ItemClass", item.itemClass},
                    {"DisplayName", item.displayName},
                    {"VirtualCurrencyPrices", Prices(item.prices)}};
      if (item.HasBundle()) {
        entry["Bundle"] = {{"BundledVirtualCurrencies", Prices(item.bundledCurrencies)},
                           {"BundledItems", item.bundledItems}};
      }
      if (item.usageCount) entry["Consumable"] = {{"UsageCount", *item.usageCount}};
      out[version + " / " + item.itemId] = std::move(entry);
    }
  }
  return out;
}

Json Stores(const TitleConfig& config) {
  Json out = Json::object();
  for (const auto& [storeId, store] : config.stores()) {
    out[storeId] = {{"Name", store.name}, {"CatalogVersion", store.catalogVersion}};
    for (const StoreItem& item : store.items) {
      out[storeId + " / " + item.itemId] = {{"VirtualCurrencyPrices", Prices(item.prices)}};
    }
  }
  return out;
}

// Each event is known by its type when the list has one of each (as the game's lists do), else
// by its row.
void AddEvents(const std::string& key, const Json& list, Json& out) {
  std::set<std::int64_t> types;
  bool byType = true;
  for (const Json& row : list) {
    const auto type = row.is_object() ? row.find("eventType") : row.end();
    byType = byType && type != row.end() && type->is_number_integer() && types.insert(type->get<std::int64_t>()).second;
  }
  for (std::size_t index = 0; index < list.size(); ++index) {
    const Json& row = list[index];
    const std::string name =
        byType ? "type " + std::to_string(row["eventType"].get<std::int64_t>()) : "row " + std::to_string(index + 1);
    out[key + " / " + name] = row;
  }
}

void TitleData(const TitleConfig& config, Json& titleData, Json& events) {
  for (const auto& [key, text] : config.titleData()) {
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) {
      titleData[key] = text;
      continue;
    }
    if (value.is_object() && value.contains("listEvents") && value["listEvents"].is_array()) {
      AddEvents(key, value["listEvents"], events);
      value.erase("listEvents");
    }
    titleData[key] = std::move(value);
  }
}

Json Grants(const GrantRules& grants) {
  Json out = {{"GrantsPerMinute", grants.grantsPerMinute}, {"CheatsEnabled", grants.cheatsEnabled}};
  for (const auto& [name, perFunction] : {std::pair{"MaxAmount", &grants.maxAmount},
                                          std::pair{"CheatMaxAmount", &grants.cheatMaxAmount}}) {
    for (const auto& [function, amounts] : *perFunction) out[std::string(name) + " / " + function] = Prices(amounts);
  }
  out["AuditTotals"] = Prices(grants.auditTotals);
  std::map<std::string, int> seen;
  for (const PaidTable& table : grants.paidTables) {
    std::string key = "PaidFromTables / " + table.titleData + " " + table.rows;
    if (const int times = ++seen[key]; times > 1) key += " (" + std::to_string(times) + ")";
    Json entry = {{"Function", table.function}, {"Amount", table.amountField}};
    if (!table.currencyField.empty()) entry["CurrencyField"] = table.currencyField;
    if (!table.currency.empty()) entry["Currency"] = table.currency;
    if (!table.when.empty()) entry["When"] = Json::parse(table.when.dump());
    out[key] = std::move(entry);
  }
  return out;
}

Json News(const TitleConfig& config) {
  Json out = Json::object();
  for (const NewsItem& item : config.news()) {
    out[item.newsId] = {{"Timestamp", TimeText::Format(item.timestampMs)}, {"Title", item.title}, {"Body", item.body}};
  }
  return out;
}

Json Statistics(const TitleConfig& config) {
  Json out = Json::object();
  for (const auto& [name, statistic] : config.statistics()) {
    out[name] = {{"Aggregation", kAggregations[static_cast<int>(statistic.aggregation)]},
                 {"ResetFrequency", kResets[static_cast<int>(statistic.reset)]},
                 {"WrittenBy", statistic.serverOnly ? "Server" : "Player"}};
  }
  return out;
}

Json Achievements(const TitleConfig& config) {
  Json out = Json::object();
  for (const AchievementDef& achievement : config.achievements()) {
    out[achievement.achievementId] = {
        {"Name", achievement.name}, {"Description", achievement.description}, {"TotalSteps", achievement.totalSteps}};
  }
  return out;
}

}  // namespace

nlohmann::ordered_json TitleSections::Of(const TitleConfig& config) {
  Json titleData = Json::object();
  Json events = Json::object();
  TitleData(config, titleData, events);
  return {{"currencies", Currencies(config)},   {"catalog", Catalogs(config)},       {"stores", Stores(config)},
          {"events", events},                   {"grants", Grants(config.grants())}, {"titledata", titleData},
          {"news", News(config)},               {"statistics", Statistics(config)},  {"achievements", Achievements(config)}};
}

}  // namespace server
