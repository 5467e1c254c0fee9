#include "Scripts/Managers/StoreManager.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>

#include "Engine/Engine.h"
#include "Engine/Time/Time.h"
#include "Platform/Backend/BackendClient.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/DebugLog.h"

namespace pairly {
namespace {

using EnumsGame::StoreItemType;
using vastion::Enums::Currencies;

constexpr std::string_view LogPrefix = "StoreManager : ";

// A code missing from the map reads as 0, so callers cannot tell "not listed" from "listed at 0"
// and treat both as no price or no balance.
template <class Number>
Number AmountIn(const std::map<std::string, Number>& amounts, std::string_view code) {
  // The map's default ordering compares std::string keys only, so the view is copied into a string
  // for the lookup.
  const auto found = amounts.find(std::string(code));
  return found == amounts.end() ? Number{0} : found->second;
}

// Prices travel unsigned; a value past the signed range shows as the largest one rather than
// as a negative price.
std::int32_t ToInt32(std::uint32_t value) {
  // The clamp must come before the cast: 3,000,000,000 becomes 2,147,483,647 here, where a bare
  // cast would give a negative number.
  constexpr std::uint32_t Largest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::min(value, Largest));
}

// The match is exact and case-sensitive. An item of another class gives none, which makes
// ProcessCatalogData pass over it.
std::optional<StoreItemType> CosmeticType(const std::string& itemClass) {
  if (itemClass == "BackCard") return StoreItemType::BACK_CARD_ITEM;
  if (itemClass == "Background") return StoreItemType::BACKGROUND_ITEM;
  return std::nullopt;
}

std::shared_ptr<StoreItemObject> MakeStoreItem(const platform::CatalogItem& item, StoreItemType type) {
  const auto& prices = item.VirtualCurrencyPrices;
  const std::int32_t gold = ToInt32(AmountIn(prices, "GD"));
  const std::int32_t cardFragments = ToInt32(AmountIn(prices, "FC"));
  const std::int32_t backgroundFragments = ToInt32(AmountIn(prices, "FB"));
  auto entry = std::make_shared<StoreItemObject>();
  entry->SetStoreItemType(type);
  entry->SetPrice(gold);
  entry->SetItemID(item.ItemId);
  // The entry gets its own copy of the catalog item, so it stays valid when playfabCatalog is
  // cleared or replaced.
  entry->SetCatalogItem(std::make_shared<const platform::CatalogItem>(item));
  entry->SetIsOwned(false);
  entry->SetFromEvent(item.ItemId.find("EVENT") != std::string::npos);
  // Only one fragment price is kept, and card fragments win. FC 30 with FB 40 gives 30 in FC; FC 0
  // with FB 40 gives 40 in FB; neither gives 0 in FB.
  entry->SetPriceFragment(cardFragments != 0 ? cardFragments : backgroundFragments);
  entry->SetCurrencyFragment(cardFragments != 0 ? Currencies::FC : Currencies::FB);
  return entry;
}

// The store item's price in `code`; "RM" may come in either map of the record.
std::uint32_t StorePrice(const platform::StoreItem& item, std::string_view code) {
  const std::uint32_t listed = AmountIn(item.VirtualCurrencyPrices, code);
  // A virtual price of 0 counts as absent, so the real-currency map is then asked.
  return listed != 0 ? listed : AmountIn(item.RealCurrencyPrices, code);
}

// Needs a catalog item whose Bundle is set, because it is dereferenced without a test;
// ProcessStoreItems checks this before calling.
std::shared_ptr<ShopItemObject> MakeShopItem(const platform::StoreItem& item, const platform::CatalogItem& catalogItem) {
  const std::uint32_t gold = AmountIn(item.VirtualCurrencyPrices, "GD");
  const std::uint32_t realMoney = StorePrice(item, "RM");
  auto entry = std::make_shared<ShopItemObject>();
  entry->SetCatalogItem(std::make_shared<const platform::CatalogItem>(catalogItem));
  entry->SetItemID(item.ItemId);
  entry->SetIsFreeAds(false);
  entry->SetPrice(ToInt32(gold != 0 ? gold : realMoney));
  entry->SetIsUseRealMoney(realMoney != 0);
  const auto& bundle = catalogItem.Bundle->BundledVirtualCurrencies;
  // Real-money entries show the gold in the bundle and the others its energy. The choice reads the
  // flag back from the entry, so SetIsUseRealMoney has to come first.
  entry->SetContent(ToInt32(AmountIn(bundle, entry->IsUseRealMoney() ? "GD" : "EG")));
  return entry;
}

}  // namespace

void StoreManager::Init() {
  storeItems.clear();
  listGoldStore.clear();
  listEnergyStore.clear();
  playerGolds = 0;
  playerFragCard = 0;
  playerFragBackground = 0;
  playerEnergies = 0;
  playerTrophies = 0;
  energySecondsToRecharge.reset();
  listBackground.clear();
  listBackCard.clear();
  listFromEvent.clear();
  listRegular.clear();
  listOwned.clear();
  listNotOwned.clear();
  listAll.clear();
  playfabCatalog.clear();
  playfabItemPlayer.clear();
  playfabStoreItems.clear();
}

void StoreManager::ProcessCatalogData() {
  if (playfabCatalog.empty()) return;
  // First loading runs again after a failure: the catalog replaces the entries instead of
  // adding a second copy of each, and what was already owned stays owned.
  std::unordered_set<std::string> owned;
  // Owned ids are gathered before the clear below, since the flags live only on the entries about
  // to be dropped.
  for (const auto& entry : storeItems) {
    if (entry->IsOwned()) owned.insert(entry->ItemID());
  }
  storeItems.clear();
  for (const platform::CatalogItem& item : playfabCatalog) {
    const auto type = CosmeticType(item.ItemClass);
    if (!type) continue;
    storeItems.push_back(MakeStoreItem(item, *type));
    storeItems.back()->SetIsOwned(owned.contains(item.ItemId));
  }
  // Sorted here too, so the cosmetics store lists the entries before any inventory has marked
  // one owned (a new player owns nothing when the catalog arrives).
  SplitByType();
  // The views held the replaced objects; the next SplitData builds them again.
  listFromEvent.clear();
  listRegular.clear();
  listOwned.clear();
  listNotOwned.clear();
  listAll.clear();
}

void StoreManager::ProcessStoreItems() {
  if (playfabStoreItems.empty()) return;
  listGoldStore.clear();
  listEnergyStore.clear();
  for (const platform::StoreItem& item : playfabStoreItems) {
    // This pointer leads into playfabCatalog itself; MakeShopItem copies the item, so nothing
    // holds the pointer after this pass of the loop.
    const platform::CatalogItem* catalogItem = SearchInPlayfabCatalog(item.ItemId);
    if (catalogItem == nullptr || !catalogItem->Bundle) {
      vastion::DebugLog::Write(std::string(LogPrefix) + "store item " + item.ItemId +
                               " has no catalog item with a bundle; not offered");
      continue;
    }
    auto entry = MakeShopItem(item, *catalogItem);
    (entry->IsUseRealMoney() ? listGoldStore : listEnergyStore).push_back(std::move(entry));
  }
}

const platform::CatalogItem* StoreManager::SearchInPlayfabCatalog(std::string_view itemID) const {
  const auto found = std::find_if(playfabCatalog.begin(), playfabCatalog.end(),
                                  [itemID](const platform::CatalogItem& item) { return item.ItemId == itemID; });
  // Points into the vector's own storage, so adding to the catalog or replacing it can leave the
  // pointer dangling.
  return found == playfabCatalog.end() ? nullptr : &*found;
}

vastion::PandoraRequest StoreManager::UpdatePlayerInventories() {
  vastion::Pandora& pandora = Game().pandora();
  // The same request as PlayerPandora::GetPlayerInventories, with the copy made in the success
  // handler: a task resumed before the sender in the frame the reply arrives must already see
  // the new balances.
  return pandora.SendRequest(&platform::BackendClient::GetInventory, platform::GetInventoryRequest{},
                             [manager = engine::Ref<StoreManager>(this)](const platform::GetInventoryResult& result) {
                               if (manager) manager->TakeInventory(result);
                             });
}

void StoreManager::TakeInventory(const platform::GetInventoryResult& inventory) {
  playfabItemPlayer = inventory.Inventory;
  TakeBalances(inventory.VirtualCurrency, inventory.VirtualCurrencyRechargeTimes);
}

void StoreManager::TakeBalances(const std::map<std::string, std::int32_t>& balances,
                                const std::map<std::string, platform::VirtualCurrencyRecharge>& recharge) {
  playerGolds = AmountIn(balances, "GD");
  playerFragCard = AmountIn(balances, "FC");
  playerFragBackground = AmountIn(balances, "FB");
  playerEnergies = AmountIn(balances, "EG");
  playerTrophies = AmountIn(balances, "TR");
  const auto energy = recharge.find("EG");
  energySecondsToRecharge.reset();
  if (energy != recharge.end()) energySecondsToRecharge = energy->second.SecondsToRecharge;
  energyRechargeReadAt = Game().engine().time();
  onBalancesChanged.Invoke();
}

std::int32_t StoreManager::BalanceOf(Currencies currency) const {
  switch (currency) {
    case Currencies::GD: return playerGolds;
    case Currencies::EG: return playerEnergies;
    case Currencies::TR: return playerTrophies;
    case Currencies::FC: return playerFragCard;
    case Currencies::FB: return playerFragBackground;
    default: return 0;
  }
}

std::int32_t StoreManager::PriceOf(const platform::CatalogItem& item, Currencies currency) {
  return ToInt32(AmountIn(item.VirtualCurrencyPrices, vastion::Enums::CurrencyCode(currency)));
}

std::int32_t StoreManager::Missing(const platform::CatalogItem& item, Currencies currency) const {
  return std::max(0, PriceOf(item, currency) - BalanceOf(currency));
}

engine::Task StoreManager::Buy(std::shared_ptr<const platform::CatalogItem> item, Currencies currency,
                               Purchase& outcome) {
  outcome = Purchase::Refused;
  vastion::Pandora& pandora = Game().pandora();
  if (!item) co_return;
  if (Missing(*item, currency) > 0) {
    outcome = Purchase::NotEnough;
    co_return;
  }
  // The price sent is the catalog's as the game holds it: the service checks it is its own.
  const std::int32_t price = PriceOf(*item, currency);
  const std::string code(vastion::Enums::CurrencyCode(currency));
  platform::PurchaseRequest request{item->ItemId, static_cast<std::uint32_t>(price), code, {}, {}};
  // A recovery sign-in may take the purchase's place and settle it as succeeded: only the
  // purchase's own answer means it was made.
  auto answered = std::make_shared<bool>(false);
  // Named before it is awaited: g++ 12 destroys a temporary's captures twice across a co_await.
  const vastion::PandoraRequest sent = pandora.SendRequest(
      &platform::BackendClient::Purchase, std::move(request),
      [manager = engine::Ref<StoreManager>(this), item, currency, price,
       answered](const platform::PurchaseResult& result) -> vastion::PandoraRequest {
        *answered = true;
        return manager ? manager->TakePurchase(*item, currency, price, result) : vastion::PandoraRequest();
      });
  const bool settled = co_await sent;
  if (settled && *answered) {
    outcome = Purchase::Bought;
    co_return;
  }
  co_await UpdatePlayerInventories();
  ProccessPlayerOwnedItem();
}

engine::Task StoreManager::Claim(std::vector<Grant> grants, bool& granted) {
  granted = false;
  vastion::Pandora& pandora = Game().pandora();
  if (!pandora.cloudScript) co_return;
  std::vector<vastion::PandoraRequest> calls;
  for (const Grant& grant : grants) {
    calls.push_back(grant.currency ? pandora.cloudScript->CloudScriptVirtualCurrencies(*grant.currency, grant.function,
                                                                                        grant.amount, grant.reason)
                                   : pandora.cloudScript->CloudScriptRun(grant.function, grant.amount, grant.reason));
  }
  const vastion::PandoraRequest read = UpdatePlayerInventories();
  co_await read;
  granted = true;
  for (const vastion::PandoraRequest& call : calls) {
    const bool made = co_await call;
    granted = granted && made;
  }
}

vastion::PandoraRequest StoreManager::TakePurchase(const platform::CatalogItem& item, Currencies currency,
                                                   std::int32_t price, const platform::PurchaseResult& result) {
  playfabItemPlayer.insert(playfabItemPlayer.end(), result.Items.begin(), result.Items.end());
  ProccessPlayerOwnedItem();
  if (price > 0) {
    AchievementsManager& achievements = Game().achievements();
    // A reward taken for trophies is not a purchase from the cosmetics store.
    if (CosmeticType(item.ItemClass) && currency != Currencies::TR) {
      achievements.UpdateAchievement(EnumsGame::AchievementsList::ACHIEVEMENT_6_BUY_BACKGROUND_OR_CARD, 1);
    }
    if (currency == Currencies::GD) achievements.UpdateAchievement(EnumsGame::AchievementsList::ACHIEVEMENT_1_SPEND_GOLD, price);
  }
  if (result.VirtualCurrency) {
    TakeBalances(*result.VirtualCurrency, result.VirtualCurrencyRechargeTimes);
    return {};
  }
  // A service that does not send the balances with the purchase: they are read instead.
  return UpdatePlayerInventories();
}

void StoreManager::ProccessPlayerOwnedItem() {
  if (playfabItemPlayer.empty()) return;
  for (const platform::ItemInstance& instance : playfabItemPlayer) {
    // Inventory items with no cosmetic entry find no match and are ignored; a second instance of
    // the same item just sets the flag again.
    const auto found = std::find_if(storeItems.begin(), storeItems.end(),
                                    [&instance](const auto& entry) { return entry->ItemID() == instance.ItemId; });
    if (found != storeItems.end()) (*found)->SetIsOwned(true);
  }
  SplitByType();
}

// Entries that are not card backs all go to the background list, which holds because CosmeticType
// yields just these two types.
void StoreManager::SplitByType() {
  listBackCard.clear();
  listBackground.clear();
  for (const auto& entry : storeItems) {
    (entry->StoreItemType() == StoreItemType::BACK_CARD_ITEM ? listBackCard : listBackground).push_back(entry);
  }
}

std::shared_ptr<StoreItemObject> StoreManager::SearchItem(EnumsGame::BackCardImage bc,
                                                          EnumsGame::BackgroundAPImage bg) const {
  std::string_view wanted;
  if (bc != EnumsGame::BackCardImage::NO_DEFINED) {
    wanted = EnumsGame::Name(bc);
  } else if (bg != EnumsGame::BackgroundAPImage::NO_DEFINED) {
    wanted = EnumsGame::Name(bg);
  }
  // Entries are found by enumerator name, so a catalog id must equal the text EnumsGame::Name
  // gives, letter for letter.
  const auto found = std::find_if(storeItems.begin(), storeItems.end(),
                                  [wanted](const auto& entry) { return entry->ItemID() == wanted; });
  // The blank entry is new on each call and belongs to no list, so changes made to it reach
  // nothing else.
  return found != storeItems.end() ? *found : std::make_shared<StoreItemObject>();
}

void StoreManager::SplitData(EnumsGame::StoreItemType type) {
  // Reads the lists SplitByType built; a type other than BACKGROUND_ITEM selects the card backs.
  const StoreItems& source = type == StoreItemType::BACKGROUND_ITEM ? listBackground : listBackCard;
  listFromEvent.clear();
  listRegular.clear();
  listOwned.clear();
  listNotOwned.clear();
  listAll.clear();
  for (const auto& entry : source) (entry->FromEvent() ? listFromEvent : listRegular).push_back(entry);
  // Regular entries go before event ones in the last three views. With source E1, R1, R2, where E1
  // is from an event and R2 is owned, listOwned is R2, listNotOwned is R1, E1 and listAll is R1,
  // R2, E1.
  for (const StoreItems* group : {&listRegular, &listFromEvent}) {
    for (const auto& entry : *group) (entry->IsOwned() ? listOwned : listNotOwned).push_back(entry);
    listAll.insert(listAll.end(), group->begin(), group->end());
  }
}

}  // namespace pairly
