#pragma once
// The title's configuration as the services read it: currencies, catalogs, stores, title data,
// news, statistics and the rules of server-function grants. Built from the stored title documents (see SeedImporter) and never
// changed afterwards; a re-import builds a new one.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Server/Result.h"
#include "Server/Seed/GrantRules.h"

namespace server {

using PriceMap = std::map<std::string, std::int64_t>;

struct CurrencyDef {
  std::string code;
  std::string name;
  std::int64_t initialDeposit = 0;
  std::int64_t rechargeMax = 0;            // 0: no recharge
  std::int64_t rechargePeriodSeconds = 0;  // one unit per period, up to rechargeMax
  bool Recharges() const { return rechargeMax > 0 && rechargePeriodSeconds > 0; }
};

struct CatalogItem {
  std::string itemId;
  std::string itemClass;
  std::string displayName;
  PriceMap prices;
  PriceMap bundledCurrencies;
  std::vector<std::string> bundledItems;
  std::optional<std::int64_t> usageCount;  // consumable items
  bool HasBundle() const { return !bundledCurrencies.empty() || !bundledItems.empty(); }
  // Kept for good (no uses, no bundle): a player owns it at most once.
  bool IsDurable() const { return !usageCount && !HasBundle(); }
  // A bundle of currencies only is opened on purchase and leaves no instance behind.
  bool IsCurrencyBundle() const { return !bundledCurrencies.empty() && bundledItems.empty(); }
  nlohmann::json ToJson(const std::string& catalogVersion) const;
};

struct Catalog {
  std::string version;
  std::vector<CatalogItem> items;
  const CatalogItem* Find(const std::string& itemId) const;
};

struct StoreItem {
  std::string itemId;
  PriceMap prices;  // virtual currencies, with "RM" for real-money items
};

struct Store {
  std::string storeId;
  std::string catalogVersion;
  std::string name;
  std::vector<StoreItem> items;
  const StoreItem* Find(const std::string& itemId) const;
};

struct NewsItem {
  std::string newsId;
  std::int64_t timestampMs = 0;
  std::string title;
  std::string body;
};

enum class Aggregation { Last, Max, Min, Sum };
enum class ResetFrequency { Never, Hour, Day, Week, Month };

struct StatisticDef {
  std::string name;
  Aggregation aggregation = Aggregation::Max;
  ResetFrequency reset = ResetFrequency::Never;
  // Only the service writes it (a daily challenge's checked times): a player's own update of
  // it is refused.
  bool serverOnly = false;
  // A statistic that keeps the lowest value (a best time) ranks the lowest first.
  bool LowestFirst() const { return aggregation == Aggregation::Min; }
};

// An incremental achievement of the game-services console: the identity keeps an account's
// steps up to `totalSteps`, and the achievement is unlocked once they are all there.
struct AchievementDef {
  std::string achievementId;
  std::string name;
  std::string description;
  std::int64_t totalSteps = 1;
};

// One stored piece of configuration: kind ("currencies", "catalog", "store", "titledata",
// "news", "statistics", "grants", "achievements"), its name within the kind, and its text.
struct TitleDocument {
  std::string kind;
  std::string name;
  std::int64_t position = 0;
  std::string body;
};

class TitleConfig {
 public:
  static Result<TitleConfig> FromDocuments(const std::vector<TitleDocument>& documents);

  const CurrencyDef* Currency(const std::string& code) const;
  const std::vector<CurrencyDef>& currencies() const { return m_currencies; }
  // The named catalog, or the primary one for an empty name.
  const Catalog* FindCatalog(const std::string& version) const;
  const Store* FindStore(const std::string& storeId) const;
  const std::map<std::string, Catalog>& catalogs() const { return m_catalogs; }
  const std::map<std::string, Store>& stores() const { return m_stores; }
  const std::map<std::string, StatisticDef>& statistics() const { return m_statistics; }
  const std::map<std::string, std::string>& titleData() const { return m_titleData; }
  const std::vector<NewsItem>& news() const { return m_news; }
  const StatisticDef* Statistic(const std::string& name) const;
  const std::string& primaryCatalog() const { return m_primaryCatalog; }
  // Without a grants document no server function may grant anything.
  const GrantRules& grants() const { return m_grants; }
  // The game-services achievements, in the console's order; none defined: any id is taken,
  // with no total.
  const std::vector<AchievementDef>& achievements() const { return m_achievements; }
  const AchievementDef* Achievement(const std::string& achievementId) const;
  // Every row of the tables the grant rules name pays within its function's cap and in a
  // currency that function grants: a row that would be refused when a player claims it fails
  // here instead, naming the table and the row.
  Status CheckPaidTables() const;

 private:
  static Result<TitleConfig> Build(const std::vector<TitleDocument>& documents);

  std::vector<CurrencyDef> m_currencies;
  std::map<std::string, Catalog> m_catalogs;
  std::string m_primaryCatalog;
  std::map<std::string, Store> m_stores;
  std::map<std::string, std::string> m_titleData;
  std::vector<NewsItem> m_news;
  std::map<std::string, StatisticDef> m_statistics;
  GrantRules m_grants;
  std::vector<AchievementDef> m_achievements;
};

}  // namespace server
