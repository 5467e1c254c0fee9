#pragma once
// The item catalog, the default store and purchases with virtual currency. Each field holds
// the last successful result, replaced whole, never merged.
#include <optional>
#include <string>
#include <vector>

#include "Platform/Backend/EconomyRecords.h"
#include "Vastion/Enums.h"
#include "Vastion/Pandora/PandoraRequest.h"

namespace vastion {

class StorePandora {
 public:
  std::optional<platform::GetCatalogResult> itemsCatalog;
  std::optional<platform::GetStoreResult> itemsStore;
  std::optional<std::vector<platform::ItemInstance>> resultPurchase;

  PandoraRequest GetCatalogStore();
  PandoraRequest GetStoreItems();
  // At the item's own price in `currencies` (0 when it lists none), from the primary catalog.
  PandoraRequest PurchaseCatalogItem(const platform::CatalogItem& catalogItem, Enums::Currencies currencies);
  PandoraRequest PurchaseStoreItem(const platform::StoreItem& storeItem, Enums::Currencies currency,
                                   const std::string& storeID, const std::string& catalogID, bool isRealMoney);
};

}  // namespace vastion
