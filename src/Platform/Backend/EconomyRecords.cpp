#include "Platform/Backend/EconomyRecords.h"

#include "Platform/Backend/RecordJson.h"

namespace platform {

using recordjson::Read;
using recordjson::ReadTime;

namespace {

void ReadRechargeTimes(const nlohmann::json& json, std::map<std::string, VirtualCurrencyRecharge>& times) {
  const auto recharge = json.find("VirtualCurrencyRechargeTimes");
  if (recharge == json.end() || !recharge->is_object()) return;
  for (const auto& [code, entry] : recharge->items()) {
    VirtualCurrencyRecharge read;
    Read(entry, "SecondsToRecharge", read.SecondsToRecharge);
    ReadTime(entry, "RechargeTime", read.RechargeTime);
    Read(entry, "RechargeMax", read.RechargeMax);
    times.emplace(code, read);
  }
}

}  // namespace

nlohmann::json ToJson(const GetCatalogRequest& request) {
  // Starts as an explicit object because a default json value is null: with no version set, the
  // body must be {} and not null.
  nlohmann::json body = nlohmann::json::object();
  if (!request.CatalogVersion.empty()) body["CatalogVersion"] = request.CatalogVersion;
  return body;
}

nlohmann::json ToJson(const GetStoreRequest& request) {
  nlohmann::json body = {{"StoreId", request.StoreId}};
  if (!request.CatalogVersion.empty()) body["CatalogVersion"] = request.CatalogVersion;
  return body;
}

nlohmann::json ToJson(const GetInventoryRequest&) { return nlohmann::json::object(); }

nlohmann::json ToJson(const PurchaseRequest& request) {
  // These three go out whatever they hold, even a price of 0; only the store and the catalog
  // version may be left out.
  nlohmann::json body = {
      {"ItemId", request.ItemId}, {"Price", request.Price}, {"VirtualCurrency", request.VirtualCurrency}};
  if (!request.StoreId.empty()) body["StoreId"] = request.StoreId;
  if (!request.CatalogVersion.empty()) body["CatalogVersion"] = request.CatalogVersion;
  return body;
}

nlohmann::json ToJson(const ConsumeItemRequest& request) {
  return {{"ItemInstanceId", request.ItemInstanceId}, {"ConsumeCount", request.ConsumeCount}};
}

// Has the name and signature nlohmann's conversion looks for, so a list of items can be converted
// element by element. The same holds for the other from_json overloads.
void from_json(const nlohmann::json& json, CatalogItem& item) {
  Read(json, "ItemId", item.ItemId);
  Read(json, "ItemClass", item.ItemClass);
  Read(json, "CatalogVersion", item.CatalogVersion);
  Read(json, "DisplayName", item.DisplayName);
  Read(json, "VirtualCurrencyPrices", item.VirtualCurrencyPrices);
  // A Bundle that is missing, null or of another type leaves item.Bundle without a value. The
  // contents are filled in a local first, so an object with no known members still counts as a
  // bundle.
  if (const auto bundle = json.find("Bundle"); bundle != json.end() && bundle->is_object()) {
    CatalogItemBundle contents;
    Read(*bundle, "BundledVirtualCurrencies", contents.BundledVirtualCurrencies);
    Read(*bundle, "BundledItems", contents.BundledItems);
    item.Bundle = std::move(contents);
  }
  // The reply nests the count inside Consumable; the record keeps it flat as UsageCount.
  if (const auto consumable = json.find("Consumable"); consumable != json.end() && consumable->is_object()) {
    Read(*consumable, "UsageCount", item.UsageCount);
  }
}

void from_json(const nlohmann::json& json, StoreItem& item) {
  Read(json, "ItemId", item.ItemId);
  Read(json, "VirtualCurrencyPrices", item.VirtualCurrencyPrices);
  Read(json, "RealCurrencyPrices", item.RealCurrencyPrices);
}

void from_json(const nlohmann::json& json, ItemInstance& item) {
  Read(json, "ItemInstanceId", item.ItemInstanceId);
  Read(json, "ItemId", item.ItemId);
  Read(json, "ItemClass", item.ItemClass);
  Read(json, "CatalogVersion", item.CatalogVersion);
  Read(json, "UnitPrice", item.UnitPrice);
  Read(json, "UnitCurrency", item.UnitCurrency);
  ReadTime(json, "PurchaseDate", item.PurchaseDate);
  Read(json, "RemainingUses", item.RemainingUses);
}

void from_json(const nlohmann::json& json, GetCatalogResult& result) { Read(json, "Catalog", result.Catalog); }

void from_json(const nlohmann::json& json, GetStoreResult& result) {
  Read(json, "Store", result.Store);
  Read(json, "StoreId", result.StoreId);
  Read(json, "CatalogVersion", result.CatalogVersion);
}

void from_json(const nlohmann::json& json, GetInventoryResult& result) {
  Read(json, "Inventory", result.Inventory);
  Read(json, "VirtualCurrency", result.VirtualCurrency);
  ReadRechargeTimes(json, result.VirtualCurrencyRechargeTimes);
}

void from_json(const nlohmann::json& json, PurchaseResult& result) {
  Read(json, "Items", result.Items);
  if (json.contains("VirtualCurrency")) {
    std::map<std::string, std::int32_t> balances;
    Read(json, "VirtualCurrency", balances);
    result.VirtualCurrency = std::move(balances);
  }
  ReadRechargeTimes(json, result.VirtualCurrencyRechargeTimes);
}

void from_json(const nlohmann::json& json, ConsumeItemResult& result) {
  Read(json, "ItemInstanceId", result.ItemInstanceId);
  Read(json, "RemainingUses", result.RemainingUses);
}

}  // namespace platform
