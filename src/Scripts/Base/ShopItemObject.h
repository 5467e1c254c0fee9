#pragma once
// One entry of the shop: a gold bundle sold for real money, or an energy pack sold for gold.
// The purchase itself charges the catalog item's own price, never the shown one.
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Backend/EconomyRecords.h"

namespace pairly {

class ShopItemObject {
 public:
  // Absent when the catalog has no item of this id.
  const std::shared_ptr<const platform::CatalogItem>& CatalogItem() const { return catalogItem; }
  void SetCatalogItem(std::shared_ptr<const platform::CatalogItem> value) { catalogItem = std::move(value); }
  const std::string& ItemID() const { return itemID; }
  void SetItemID(std::string value) { itemID = std::move(value); }
  bool IsUseRealMoney() const { return isUseRealMoney; }
  void SetIsUseRealMoney(bool value) { isUseRealMoney = value; }
  bool IsFreeAds() const { return isFreeAds; }
  void SetIsFreeAds(bool value) { isFreeAds = value; }
  std::int32_t Price() const { return price; }
  void SetPrice(std::int32_t value) { price = value; }
  // The currency the entry grants: gold for a real-money entry, energy otherwise.
  std::int32_t Content() const { return content; }
  void SetContent(std::int32_t value) { content = value; }

 private:
  std::shared_ptr<const platform::CatalogItem> catalogItem;
  std::string itemID;
  bool isUseRealMoney = false;
  bool isFreeAds = false;
  std::int32_t price = 0;
  std::int32_t content = 0;
};

}  // namespace pairly
