#pragma once
// One cosmetic entry: a card back or a match background, with its gold and fragment prices and
// whether the player owns it. One object per catalog item, shared by every list that shows it.
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Backend/EconomyRecords.h"
#include "Scripts/EnumsGame.h"
#include "Vastion/Enums.h"

namespace pairly {

class StoreItemObject {
 public:
  EnumsGame::StoreItemType StoreItemType() const { return type; }
  void SetStoreItemType(EnumsGame::StoreItemType value) { type = value; }
  // FC when the catalog lists a card-fragment price, else FB.
  vastion::Enums::Currencies CurrencyFragment() const { return curFrag; }
  void SetCurrencyFragment(vastion::Enums::Currencies value) { curFrag = value; }
  // Absent only on the blank entry of a search that found nothing; such an entry cannot be bought.
  const std::shared_ptr<const platform::CatalogItem>& CatalogItem() const { return catalogItem; }
  void SetCatalogItem(std::shared_ptr<const platform::CatalogItem> value) { catalogItem = std::move(value); }
  const std::string& ItemID() const { return itemID; }
  void SetItemID(std::string value) { itemID = std::move(value); }
  std::int32_t Price() const { return price; }
  void SetPrice(std::int32_t value) { price = value; }
  std::int32_t PriceFragment() const { return priceFragment; }
  void SetPriceFragment(std::int32_t value) { priceFragment = value; }
  bool IsOwned() const { return owned; }
  void SetIsOwned(bool value) { owned = value; }
  bool FromEvent() const { return fromEvent; }
  void SetFromEvent(bool value) { fromEvent = value; }

 private:
  EnumsGame::StoreItemType type = EnumsGame::StoreItemType::BACK_CARD_ITEM;
  vastion::Enums::Currencies curFrag = vastion::Enums::Currencies::GD;
  std::shared_ptr<const platform::CatalogItem> catalogItem;
  std::string itemID;
  std::int32_t price = 0;
  std::int32_t priceFragment = 0;
  bool owned = false;
  bool fromEvent = false;
};

}  // namespace pairly
