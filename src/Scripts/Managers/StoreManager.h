#pragma once
// Everything the player can own or spend. Turns the backend's catalog into cosmetic entries
// (card backs, backgrounds), its default store into shop entries (gold bundles, energy packs),
// and the player's inventory into five balances and an owned flag on each cosmetic entry.
// Screens read these lists and balances, never the raw backend results.
//
// Every purchase goes through Buy, which owns its price, the not-enough check, the balances
// and owned flags after it and the achievement steps:
//
//   StoreManager::Purchase outcome;
//   co_await Game().store().Buy(item->CatalogItem(), Currencies::GD, outcome);
//   // the balances and owned flags are the new ones by now; onBalancesChanged has told
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Event.h"
#include "Platform/Backend/EconomyRecords.h"
#include "Scripts/Base/ShopItemObject.h"
#include "Scripts/Base/StoreItemObject.h"
#include "Scripts/EnumsGame.h"
#include "Vastion/Enums.h"
#include "Vastion/Pandora/PandoraRequest.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class StoreManager : public GameBehaviour<> {
 public:
  using StoreItems = std::vector<std::shared_ptr<StoreItemObject>>;
  using ShopItems = std::vector<std::shared_ptr<ShopItemObject>>;
  // What became of one Buy.
  enum class Purchase { Bought, NotEnough, Refused };
  // One grant or charge by a server function: with a currency, {amount, currency} is sent
  // (addedVC, substractVC); without, {amount, reason} (giftGold).
  struct Grant {
    std::string function;
    std::optional<vastion::Enums::Currencies> currency;
    std::int32_t amount = 0;
    std::string reason;
  };

  // Told whenever the balances change (an inventory read, a purchase): the balance bar and the
  // screens that show a balance listen instead of reading every frame.
  engine::Event<> onBalancesChanged;

  // Every cosmetic entry, in catalog order; the lists below share these objects.
  StoreItems storeItems;
  ShopItems listGoldStore;    // real-money entries, store order
  ShopItems listEnergyStore;  // gold-priced entries, store order
  std::int32_t playerGolds = 0;
  std::int32_t playerFragCard = 0;
  std::int32_t playerFragBackground = 0;
  std::int32_t playerEnergies = 0;
  std::int32_t playerTrophies = 0;
  // Seconds to the next energy point as the last inventory told, and the engine time it was
  // copied at; none while energy is at its cap (the service sends no recharge for it then).
  std::optional<std::int32_t> energySecondsToRecharge;
  double energyRechargeReadAt = 0;
  StoreItems listBackground;  // the background entries of storeItems, catalog order
  StoreItems listBackCard;    // the card-back entries of storeItems, catalog order
  // The cosmetics store's views, all of the type given to the last SplitData.
  StoreItems listFromEvent;
  StoreItems listRegular;
  StoreItems listOwned;
  StoreItems listNotOwned;
  StoreItems listAll;
  std::vector<platform::CatalogItem> playfabCatalog;       // as received, set by first loading
  std::vector<platform::ItemInstance> playfabItemPlayer;   // as received with the last inventory
  std::vector<platform::StoreItem> playfabStoreItems;      // as received, set by first loading

  // Empties every list and sets the balances to 0, as before the first inventory refresh.
  void Init();
  // Cosmetic entries from playfabCatalog. Replaces storeItems (keeping owned flags already
  // set) and sorts the entries into listBackCard and listBackground. An empty catalog changes
  // nothing.
  void ProcessCatalogData();
  // Shop entries from playfabStoreItems. Replaces listGoldStore and listEnergyStore; a store
  // item without a catalog item with a bundle is left out, since it could be charged for but
  // grant nothing. An empty store changes nothing.
  void ProcessStoreItems();
  // The first item of playfabCatalog with this id; null when none matches. Valid until
  // playfabCatalog changes.
  const platform::CatalogItem* SearchInPlayfabCatalog(std::string_view itemID) const;
  // Reads the inventory and returns at once; the balances and playfabItemPlayer are copied as
  // the reply arrives, before anyone can see the request settle or the status clear. Without a
  // reply they stay as they were.
  vastion::PandoraRequest UpdatePlayerInventories();
  // The balances as the service last told them (an inventory read or a purchase's reply), the
  // recharge time read as of now; tells onBalancesChanged.
  void TakeBalances(const std::map<std::string, std::int32_t>& balances,
                    const std::map<std::string, platform::VirtualCurrencyRecharge>& recharge);
  std::int32_t BalanceOf(vastion::Enums::Currencies currency) const;
  // The item's catalog price in `currency`; 0 when it lists none there.
  static std::int32_t PriceOf(const platform::CatalogItem& item, vastion::Enums::Currencies currency);
  // How much of `currency` the player lacks for the item; 0 when they have enough.
  std::int32_t Missing(const platform::CatalogItem& item, vastion::Enums::Currencies currency) const;
  // Buys the item at its catalog price in `currency`. Not sent when the balance is short
  // (NotEnough). Bought: the reply's balances are taken and the items it granted count as
  // owned before the task goes on, and a purchase at a price steps the achievements. Refused
  // (the service said no, nothing answered, or a recovery sign-in took its place): the
  // balances are read again, since the ones shown were not the service's. A task of the caller's: it ends with the caller's screen.
  engine::Task Buy(std::shared_ptr<const platform::CatalogItem> item, vastion::Enums::Currencies currency,
                   Purchase& outcome);
  // Every grant of a reward (daily rewards, achievement tiers, event payouts): makes the grants
  // in order, then reads the balances they left (sent after them, so it sees their effect) and
  // tells onBalancesChanged. `granted`: whether the service made every one; a refusal is
  // shown by the failure handling. A task of the caller's, as Buy.
  engine::Task Claim(std::vector<Grant> grants, bool& granted);
  // Marks the entries the inventory holds as owned (never back) and rebuilds listBackCard and
  // listBackground. An empty inventory changes nothing.
  void ProccessPlayerOwnedItem();
  // The entry of the card back, or, when bc is NO_DEFINED, of the background; a blank entry
  // without a catalog item when the catalog has none.
  std::shared_ptr<StoreItemObject> SearchItem(EnumsGame::BackCardImage bc, EnumsGame::BackgroundAPImage bg) const;
  // Builds the five views for one item type.
  void SplitData(EnumsGame::StoreItemType type);

 private:
  void TakeInventory(const platform::GetInventoryResult& inventory);
  // The reply of a purchase: its balances (or, from a service that sends none, an inventory
  // read that the purchase settles with), its items owned, its achievement steps.
  vastion::PandoraRequest TakePurchase(const platform::CatalogItem& item, vastion::Enums::Currencies currency,
                                       std::int32_t price, const platform::PurchaseResult& result);
  void SplitByType();
};

}  // namespace pairly
