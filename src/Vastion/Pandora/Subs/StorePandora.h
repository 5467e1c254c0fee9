#pragma once
// The item catalog, the default store and purchases with virtual currency. Each field holds
// the last successful result, replaced whole, never merged; a purchase's reply is its sender's.
#include <optional>
#include <string>
#include <vector>

#include "Platform/Backend/EconomyRecords.h"
#include "Vastion/Context.h"
#include "Vastion/Enums.h"
#include "Vastion/Pandora/PandoraReply.h"
#include "Vastion/Pandora/PandoraRequest.h"

namespace vastion {

class StorePandora {
 public:
  explicit StorePandora(Context& context) : m_context(context) {}

  // The primary catalog and the default store, each the reply of its own request.
  PandoraReply<platform::GetCatalogResult> GetCatalogStore();
  PandoraReply<platform::GetStoreResult> GetStoreItems();
  // At the item's own price in `currencies` (0 when it lists none), from the primary catalog.
  // The purchase's own reply: the items granted and the balances after it.
  PandoraReply<platform::PurchaseResult> PurchaseCatalogItem(const platform::CatalogItem& catalogItem,
                                                             Enums::Currencies currencies);
  PandoraReply<platform::PurchaseResult> PurchaseStoreItem(const platform::StoreItem& storeItem, Enums::Currencies currency,
                                   const std::string& storeID, const std::string& catalogID, bool isRealMoney);

 private:
  Context& Framework() const { return m_context; }
  Context& m_context;
};

}  // namespace vastion
