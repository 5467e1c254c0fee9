#include "Vastion/Pandora/Subs/StorePandora.h"

#include "Vastion/GameSettings.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Pandora/Subs/ResultsCallback.h"

namespace vastion {
namespace {

using platform::BackendClient;

// With prices {"AA": 100}, the code "AA" gives 100 and "BB" gives 0. A 0 can therefore mean either
// a listed price of zero or no price at all.
std::uint32_t PriceIn(const std::map<std::string, std::uint32_t>& prices, const std::string& code) {
  const auto found = prices.find(code);
  return found == prices.end() ? 0 : found->second;
}

PandoraReply<platform::PurchaseResult> Buy(Context& context, platform::PurchaseRequest request) {
  return context.pandora().Send(&BackendClient::Purchase, std::move(request));
}

}  // namespace

PandoraReply<platform::GetCatalogResult> StorePandora::GetCatalogStore() {
  return Framework().pandora().Send(&BackendClient::GetCatalog, platform::GetCatalogRequest{GameSettings::PLAYFAB_CATALOG});
}

PandoraReply<platform::GetStoreResult> StorePandora::GetStoreItems() {
  return Framework().pandora().Send(&BackendClient::GetStore,
                                    platform::GetStoreRequest{GameSettings::PLAYFAB_STORE_DEFAULT, {}});
}

PandoraReply<platform::PurchaseResult> StorePandora::PurchaseCatalogItem(const platform::CatalogItem& catalogItem,
                                                                         Enums::Currencies currencies) {
  const std::string code(Enums::CurrencyCode(currencies));
  // Read from the record at the moment of the call: the service sees exactly the catalog price.
  return Buy(Framework(), {catalogItem.ItemId, PriceIn(catalogItem.VirtualCurrencyPrices, code), code, {}, {}});
}

PandoraReply<platform::PurchaseResult> StorePandora::PurchaseStoreItem(const platform::StoreItem& storeItem,
                                                                       Enums::Currencies currency,
                                                                       const std::string& storeID,
                                                                       const std::string& catalogID, bool isRealMoney) {
  const std::string code(Enums::CurrencyCode(currency));
  const auto& prices = isRealMoney ? storeItem.RealCurrencyPrices : storeItem.VirtualCurrencyPrices;
  return Buy(Framework(), {storeItem.ItemId, PriceIn(prices, code), code, storeID, catalogID});
}

}  // namespace vastion
