#pragma once
// Everything the player can own or spend. Turns the backend's catalog into cosmetic entries
// (card backs, backgrounds), its default store into shop entries (gold bundles, energy packs),
// and the player's inventory into five balances and an owned flag on each cosmetic entry.
// Screens read these lists and balances, never the raw backend results.
//
//   co_await StoreManager::Instance()->UpdatePlayerInventories();
//   // the balances and playfabItemPlayer are the new ones by now
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Platform/Backend/EconomyRecords.h"
#include "Scripts/Base/ShopItemObject.h"
#include "Scripts/Base/StoreItemObject.h"
#include "Scripts/EnumsGame.h"
#include "Vastion/Pandora/PandoraRequest.h"
#include "Vastion/Singleton.h"

namespace pairly {

class StoreManager : public vastion::Singleton<StoreManager> {
 public:
  using StoreItems = std::vector<std::shared_ptr<StoreItemObject>>;
  using ShopItems = std::vector<std::shared_ptr<ShopItemObject>>;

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
  // Marks the entries the inventory holds as owned (never back) and rebuilds listBackCard and
  // listBackground. An empty inventory changes nothing.
  void ProccessPlayerOwnedItem();
  // The entry of the card back, or, when bc is NO_DEFINED, of the background; a blank entry
  // without a catalog item when the catalog has none.
  std::shared_ptr<StoreItemObject> SearchItem(EnumsGame::BackCardImage bc, EnumsGame::BackgroundAPImage bg) const;
  // Builds the five views for one item type.
  void SplitData(EnumsGame::StoreItemType type);

 private:
  // Balances and item instances from the last stored inventory result, if there is one.
  void CopyInventory();
  void SplitByType();
};

}  // namespace pairly
