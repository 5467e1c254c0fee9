#pragma once
// Catalog, store, inventory with the virtual-currency balances, purchases and item uses.
// Price and balance maps are keyed by currency code ("GD", "EG", ...).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Time/DateTime.h"

namespace platform {

// Has no from_json of its own: the one for CatalogItem fills it.
struct CatalogItemBundle {
  std::map<std::string, std::uint32_t> BundledVirtualCurrencies;
  // A list and not a set, so the same item may appear more than once.
  std::vector<std::string> BundledItems;
};

struct CatalogItem {
  std::string ItemId;
  std::string ItemClass;
  std::string CatalogVersion;
  std::string DisplayName;
  std::map<std::string, std::uint32_t> VirtualCurrencyPrices;
  // No value means the reply had no Bundle object, which differs from a bundle with nothing in it.
  std::optional<CatalogItemBundle> Bundle;
  std::optional<std::uint32_t> UsageCount;  // consumable items only
};

struct GetCatalogRequest {
  std::string CatalogVersion;  // empty: the primary catalog
};
struct GetCatalogResult {
  std::vector<CatalogItem> Catalog;
};

struct StoreItem {
  std::string ItemId;
  std::map<std::string, std::uint32_t> VirtualCurrencyPrices;
  std::map<std::string, std::uint32_t> RealCurrencyPrices;
};

struct GetStoreRequest {
  std::string StoreId;
  std::string CatalogVersion;  // empty: the store's own
};
struct GetStoreResult {
  std::vector<StoreItem> Store;
  std::string StoreId;
  std::string CatalogVersion;
};

struct ItemInstance {
  std::string ItemInstanceId;
  std::string ItemId;
  std::string ItemClass;
  std::string CatalogVersion;
  std::uint32_t UnitPrice = 0;
  std::string UnitCurrency;
  std::optional<engine::DateTime> PurchaseDate;
  // Optional, so that an item without a use count is not mistaken for one with 0 uses left.
  std::optional<std::int32_t> RemainingUses;
};

// Does not hold its currency code; that is the key in
// GetInventoryResult::VirtualCurrencyRechargeTimes.
struct VirtualCurrencyRecharge {
  std::int32_t SecondsToRecharge = 0;
  std::optional<engine::DateTime> RechargeTime;
  std::int32_t RechargeMax = 0;
};

struct GetInventoryRequest {};
struct GetInventoryResult {
  std::vector<ItemInstance> Inventory;
  // Balance by currency code, signed where the prices are unsigned: convert with care when
  // comparing the two.
  std::map<std::string, std::int32_t> VirtualCurrency;
  std::map<std::string, VirtualCurrencyRecharge> VirtualCurrencyRechargeTimes;
};

struct PurchaseRequest {
  std::string ItemId;
  std::uint32_t Price = 0;
  // One currency code here, not a map as in GetInventoryResult. Price is counted in this currency.
  std::string VirtualCurrency;
  std::string StoreId;         // empty: bought from the catalog
  std::string CatalogVersion;  // empty: the primary catalog (or the store's)
};
struct PurchaseResult {
  std::vector<ItemInstance> Items;
  // The balances after the purchase, as an inventory read gives them; none from a service
  // that does not send them.
  std::optional<std::map<std::string, std::int32_t>> VirtualCurrency;
  std::map<std::string, VirtualCurrencyRecharge> VirtualCurrencyRechargeTimes;
};

struct ConsumeItemRequest {
  std::string ItemInstanceId;
  std::int32_t ConsumeCount = 1;
};
struct ConsumeItemResult {
  std::string ItemInstanceId;
  std::int32_t RemainingUses = 0;
};

nlohmann::json ToJson(const GetCatalogRequest& request);
nlohmann::json ToJson(const GetStoreRequest& request);
nlohmann::json ToJson(const GetInventoryRequest& request);
nlohmann::json ToJson(const PurchaseRequest& request);
nlohmann::json ToJson(const ConsumeItemRequest& request);

// These must stay in the namespace of their record types: nlohmann finds them by
// argument-dependent lookup.
void from_json(const nlohmann::json& json, CatalogItem& item);
void from_json(const nlohmann::json& json, StoreItem& item);
void from_json(const nlohmann::json& json, ItemInstance& item);
void from_json(const nlohmann::json& json, GetCatalogResult& result);
void from_json(const nlohmann::json& json, GetStoreResult& result);
void from_json(const nlohmann::json& json, GetInventoryResult& result);
void from_json(const nlohmann::json& json, PurchaseResult& result);
void from_json(const nlohmann::json& json, ConsumeItemResult& result);

}  // namespace platform
