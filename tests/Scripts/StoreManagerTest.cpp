// The cosmetics store and the shop show, price and mark as owned exactly what the catalog, the
// store and the inventory say: a wrong class test, price pick or owned flag shows an item the
// player cannot buy, charges the wrong currency, or hides what they own.

#include "Scripts/Managers/StoreManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Support/GameEngineFixture.h"

namespace pairly {
namespace {

using EnumsGame::BackCardImage;
using EnumsGame::BackgroundAPImage;
using EnumsGame::StoreItemType;
using vastion::Enums::Currencies;
using Prices = std::map<std::string, std::uint32_t>;

// Builds a catalog record with no bundle. Its prices are what the item costs, as a cosmetic
// carries them, and `Bundle` is left unset, which the NO_BUNDLE record of ShopItemsTest relies on.
platform::CatalogItem Item(const std::string& id, const std::string& itemClass, Prices prices = {}) {
  platform::CatalogItem item;
  item.ItemId = id;
  item.ItemClass = itemClass;
  item.VirtualCurrencyPrices = std::move(prices);
  return item;
}

// The currencies given here go into the bundle as what the buyer receives, and the record itself
// has no price. With {"GD", 1000} the item grants 1000 gold; what it costs comes from the
// StoreEntry of the same id.
platform::CatalogItem BundleItem(const std::string& id, Prices bundle) {
  platform::CatalogItem item = Item(id, "Bundle");
  item.Bundle = platform::CatalogItemBundle{std::move(bundle), {}};
  return item;
}

// Fills only the virtual currency map, so a real-money price is written as "RM" among the virtual
// ones. The test of `RealCurrencyPrices` sets that map itself.
platform::StoreItem StoreEntry(const std::string& id, Prices prices) {
  platform::StoreItem item;
  item.ItemId = id;
  item.VirtualCurrencyPrices = std::move(prices);
  return item;
}

platform::ItemInstance Owned(const std::string& id) {
  platform::ItemInstance instance;
  instance.ItemId = id;
  return instance;
}

// Reduces a list to its ids in list order, so that one comparison catches a missing entry, a
// duplicate and a wrong order together.
std::vector<std::string> Ids(const StoreManager::StoreItems& items) {
  std::vector<std::string> ids;
  for (const auto& entry : items) ids.push_back(entry->ItemID());
  return ids;
}

std::vector<std::string> Ids(const StoreManager::ShopItems& items) {
  std::vector<std::string> ids;
  for (const auto& entry : items) ids.push_back(entry->ItemID());
  return ids;
}

class StoreManagerTest : public testsupport::GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    store = &context->store();
    store->Init();
  }
  void LoadCatalog(std::vector<platform::CatalogItem> catalog) {
    store->playfabCatalog = std::move(catalog);
    store->ProcessCatalogData();
  }
  void Own(const std::vector<std::string>& ids) {
    store->playfabItemPlayer.clear();
    for (const auto& id : ids) store->playfabItemPlayer.push_back(Owned(id));
    store->ProccessPlayerOwnedItem();
  }

  StoreManager* store = nullptr;
};

// The class must match to the letter. Of the six records, "backcard" fails on its case,
// "Background " on its trailing space and "EnergyPack" is no cosmetic class, which leaves three
// entries.
TEST_F(StoreManagerTest, OnlyTheTwoCosmeticClassesMakeEntriesInCatalogOrder) {
  LoadCatalog({Item("BC_BLUE", "BackCard"), Item("BG_GRASS", "Background"), Item("ENERGY_PACK_SMALL", "EnergyPack"),
               Item("BC_RED", "backcard"), Item("BG_WOOD", "Background "), Item("BC_ORANGE", "BackCard")});
  EXPECT_EQ(Ids(store->storeItems), (std::vector<std::string>{"BC_BLUE", "BG_GRASS", "BC_ORANGE"}));
  EXPECT_EQ(store->storeItems[0]->StoreItemType(), StoreItemType::BACK_CARD_ITEM);
  EXPECT_EQ(store->storeItems[1]->StoreItemType(), StoreItemType::BACKGROUND_ITEM);
  EXPECT_EQ(Ids(store->listBackCard), (std::vector<std::string>{"BC_BLUE", "BC_ORANGE"}));
  EXPECT_EQ(Ids(store->listBackground), (std::vector<std::string>{"BG_GRASS"}));
  // The entry carries the catalog record a purchase charges from.
  ASSERT_NE(store->storeItems[0]->CatalogItem(), nullptr);
  EXPECT_EQ(store->storeItems[0]->CatalogItem()->ItemId, "BC_BLUE");
}

// One catalog record's prices and what its entry should make of them: `price` comes from "GD",
// while `priceFragment` and `curFrag` come from "FC" or "FB".
struct PriceCase {
  const char* name;
  const char* id;
  Prices prices;
  std::int32_t price;
  std::int32_t priceFragment;
  Currencies curFrag;
  bool fromEvent;
};

// Takes WithParamInterface instead of TestWithParam because StoreManagerTest already brings in the
// ::testing::Test base, and a second one would make it ambiguous.
class StoreItemPriceTest : public StoreManagerTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(StoreItemPriceTest, PricesFragmentCurrencyAndEventMark) {
  const PriceCase& c = GetParam();
  LoadCatalog({Item(c.id, "BackCard", c.prices)});
  // Stops the test here on an empty list, since front() on the next line would then be undefined.
  ASSERT_EQ(store->storeItems.size(), 1u);
  const StoreItemObject& entry = *store->storeItems.front();
  EXPECT_EQ(entry.Price(), c.price);
  EXPECT_EQ(entry.PriceFragment(), c.priceFragment);
  EXPECT_EQ(entry.CurrencyFragment(), c.curFrag);
  EXPECT_EQ(entry.FromEvent(), c.fromEvent);
  // No inventory has been processed in this test, so an entry must start out as not owned.
  EXPECT_FALSE(entry.IsOwned());
}

// Card fragments are taken when above zero, otherwise background ones: FC 50 with FB 80 gives 50
// in FC, FC 0 with FB 80 gives 80 in FB, and no fragments at all gives 0 in FB. A "TR" price
// counts for neither field. The event mark needs "EVENT" in capitals anywhere in the id.
// 4000000000 does not fit a signed 32-bit price and is held at 2147483647; a plain conversion
// would make it -294967296.
INSTANTIATE_TEST_SUITE_P(
    Catalog, StoreItemPriceTest,
    ::testing::Values(PriceCase{"EventWithBackgroundFragments", "BC_EVENT_OCEAN", {{"GD", 0}, {"FB", 300}}, 0, 300,
                                Currencies::FB, true},
                      PriceCase{"CardFragmentsWinOverBackground", "BC_BLUE", {{"GD", 1500}, {"FC", 50}, {"FB", 80}},
                                1500, 50, Currencies::FC, false},
                      PriceCase{"ZeroCardFragmentsFallBack", "BC_RED", {{"FC", 0}, {"FB", 80}}, 0, 80, Currencies::FB,
                                false},
                      PriceCase{"NoPricesAtAll", "BC_DEFAULT", {}, 0, 0, Currencies::FB, false},
                      PriceCase{"EventAnywhereInTheId", "XEVENTX", {{"TR", 20000}}, 0, 0, Currencies::FB, true},
                      PriceCase{"EventIsCaseSensitive", "BC_Event_OCEAN", {}, 0, 0, Currencies::FB, false},
                      PriceCase{"PriceBeyondTheSignedRangeStaysPositive", "BC_GOLD", {{"GD", 4000000000u}},
                                2147483647, 0, Currencies::FB, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StoreManagerTest, AnEmptyCatalogLeavesTheEntriesAsTheyWere) {
  LoadCatalog({Item("BC_BLUE", "BackCard")});
  LoadCatalog({});
  EXPECT_EQ(Ids(store->storeItems), (std::vector<std::string>{"BC_BLUE"}));
}

// First loading runs again after a failure without Init: no entry may appear twice, and an
// owned entry must not turn back into one for sale.
TEST_F(StoreManagerTest, ACatalogProcessedAgainReplacesItsEntriesAndKeepsOwnership) {
  LoadCatalog({Item("BC_BLUE", "BackCard"), Item("BG_GRASS", "Background")});
  Own({"BC_BLUE"});
  // Own is not called again after this load, so processing the catalog must itself carry the owned
  // mark over to the replaced entries.
  LoadCatalog({Item("BC_BLUE", "BackCard"), Item("BG_GRASS", "Background")});
  EXPECT_EQ(Ids(store->storeItems), (std::vector<std::string>{"BC_BLUE", "BG_GRASS"}));
  EXPECT_EQ(Ids(store->listBackCard), (std::vector<std::string>{"BC_BLUE"}));
  EXPECT_TRUE(store->storeItems[0]->IsOwned());
  EXPECT_FALSE(store->storeItems[1]->IsOwned());
}

// The catalog is only stored, not processed, because ProcessStoreItems looks up the raw records.
// NOTHING_GRANTED has a bundle with nothing in it while NO_BUNDLE has no bundle: the first is
// still offered with a content of 0, the second is left out.
class ShopItemsTest : public StoreManagerTest {
 protected:
  void SetUp() override {
    StoreManagerTest::SetUp();
    store->playfabCatalog = {BundleItem("GOLD_SMALL", {{"GD", 1000}}), BundleItem("ENERGY_5", {{"EG", 5}}),
                             BundleItem("BOTH_PRICES", {{"GD", 3000}, {"EG", 7}}), BundleItem("NOTHING_GRANTED", {}),
                             Item("NO_BUNDLE", "EnergyPack", {{"GD", 100}})};
  }
};

// An "RM" price decides the list: with one the entry goes to the gold store, without one to the
// energy store, even when it has no price at all. The list in turn decides which bundled currency
// is the content.
TEST_F(ShopItemsTest, RealMoneyEntriesGoToTheGoldStoreAndGrantTheBundlesGold) {
  store->playfabStoreItems = {StoreEntry("GOLD_SMALL", {{"RM", 99}}), StoreEntry("ENERGY_5", {{"GD", 200}}),
                              StoreEntry("BOTH_PRICES", {{"GD", 200}, {"RM", 99}}),
                              StoreEntry("NOTHING_GRANTED", {})};
  store->ProcessStoreItems();

  ASSERT_EQ(Ids(store->listGoldStore), (std::vector<std::string>{"GOLD_SMALL", "BOTH_PRICES"}));
  ASSERT_EQ(Ids(store->listEnergyStore), (std::vector<std::string>{"ENERGY_5", "NOTHING_GRANTED"}));
  const ShopItemObject& gold = *store->listGoldStore[0];
  EXPECT_TRUE(gold.IsUseRealMoney());
  EXPECT_EQ(gold.Price(), 99);
  EXPECT_EQ(gold.Content(), 1000);
  // Listed in both currencies: the gold price shows, but it stays a real-money bundle.
  const ShopItemObject& both = *store->listGoldStore[1];
  EXPECT_TRUE(both.IsUseRealMoney());
  EXPECT_EQ(both.Price(), 200);
  // The bundle also holds 7 "EG", but an entry of the gold store takes its content from "GD".
  EXPECT_EQ(both.Content(), 3000);
  const ShopItemObject& energy = *store->listEnergyStore[0];
  EXPECT_FALSE(energy.IsUseRealMoney());
  EXPECT_EQ(energy.Price(), 200);
  EXPECT_EQ(energy.Content(), 5);
  ASSERT_NE(energy.CatalogItem(), nullptr);
  EXPECT_EQ(energy.CatalogItem()->ItemId, "ENERGY_5");
  // No price and nothing in the bundle: a gold entry priced 0 granting 0.
  const ShopItemObject& empty = *store->listEnergyStore[1];
  EXPECT_EQ(empty.Price(), 0);
  EXPECT_EQ(empty.Content(), 0);
  // An entry made from a store record is not an advert entry, whichever list it lands in.
  for (const auto* list : {&store->listGoldStore, &store->listEnergyStore}) {
    for (const auto& entry : *list) EXPECT_FALSE(entry->IsFreeAds());
  }
}

// The virtual prices are empty here and the 99 stands only in the real currency map. Were that map
// not read, the entry would be taken for an energy pack priced 0, as NOTHING_GRANTED is.
TEST_F(ShopItemsTest, ARealMoneyPriceInTheRealCurrencyMapCountsToo) {
  platform::StoreItem item = StoreEntry("GOLD_SMALL", {});
  item.RealCurrencyPrices = {{"RM", 99}};
  store->playfabStoreItems = {item};
  store->ProcessStoreItems();
  ASSERT_EQ(store->listGoldStore.size(), 1u);
  EXPECT_EQ(store->listGoldStore[0]->Price(), 99);
}

// Such an entry would charge gold and grant nothing, or could not be bought at all.
TEST_F(ShopItemsTest, AStoreItemWithoutACatalogBundleIsNotOffered) {
  // The first id has no catalog record and the second has one without a bundle. The valid entry
  // comes last to show that a bad one is skipped and does not end the processing.
  store->playfabStoreItems = {StoreEntry("NOT_IN_CATALOG", {{"GD", 50}}), StoreEntry("NO_BUNDLE", {{"GD", 100}}),
                              StoreEntry("ENERGY_5", {{"GD", 200}})};
  store->ProcessStoreItems();
  EXPECT_EQ(Ids(store->listEnergyStore), (std::vector<std::string>{"ENERGY_5"}));
  EXPECT_TRUE(store->listGoldStore.empty());
}

TEST_F(ShopItemsTest, ProcessingAgainReplacesTheShopListsAndAnEmptyStoreKeepsThem) {
  store->playfabStoreItems = {StoreEntry("ENERGY_5", {{"GD", 200}}), StoreEntry("GOLD_SMALL", {{"RM", 99}})};
  store->ProcessStoreItems();
  store->ProcessStoreItems();
  EXPECT_EQ(Ids(store->listEnergyStore), (std::vector<std::string>{"ENERGY_5"}));
  EXPECT_EQ(Ids(store->listGoldStore), (std::vector<std::string>{"GOLD_SMALL"}));
  // An empty store makes processing leave the lists alone, so the energy pack from the earlier
  // runs must still be there.
  store->playfabStoreItems.clear();
  store->ProcessStoreItems();
  EXPECT_EQ(store->listEnergyStore.size(), 1u);
}

TEST_F(ShopItemsTest, CatalogSearchGivesTheFirstExactMatch) {
  // Adds a second record with an id already in the catalog. The search must return the earlier
  // one, which grants 5, not this one with 99.
  store->playfabCatalog.push_back(BundleItem("ENERGY_5", {{"EG", 99}}));
  const platform::CatalogItem* found = store->SearchInPlayfabCatalog("ENERGY_5");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Bundle->BundledVirtualCurrencies.at("EG"), 5u);
  EXPECT_EQ(store->SearchInPlayfabCatalog("energy_5"), nullptr);
  EXPECT_EQ(store->SearchInPlayfabCatalog(""), nullptr);
  store->playfabCatalog.clear();
  EXPECT_EQ(store->SearchInPlayfabCatalog("ENERGY_5"), nullptr);
}

TEST_F(StoreManagerTest, TheInventoryMarksEachHeldIdOnceAndIgnoresUnknownItems) {
  LoadCatalog({Item("BC_DEFAULT", "BackCard"), Item("BC_BLUE", "BackCard"), Item("BG_DEFAULT", "Background")});
  // BC_BLUE is held twice and must still appear once in its type list; ENERGY_PACK_SMALL has no
  // entry to mark and must change nothing.
  Own({"BC_BLUE", "ENERGY_PACK_SMALL", "BC_BLUE"});
  EXPECT_FALSE(store->storeItems[0]->IsOwned());
  EXPECT_TRUE(store->storeItems[1]->IsOwned());
  EXPECT_FALSE(store->storeItems[2]->IsOwned());
  EXPECT_EQ(Ids(store->listBackCard), (std::vector<std::string>{"BC_DEFAULT", "BC_BLUE"}));
  EXPECT_EQ(Ids(store->listBackground), (std::vector<std::string>{"BG_DEFAULT"}));
  // The type lists share the entries of storeItems: marking one shows in every list.
  EXPECT_EQ(store->listBackCard[1], store->storeItems[1]);
}

// The second Own leaves only BC_RED in the raw inventory, yet BC_BLUE stays owned: processing the
// inventory sets marks and does not clear them.
TEST_F(StoreManagerTest, OwnershipIsNeverTakenBack) {
  LoadCatalog({Item("BC_BLUE", "BackCard"), Item("BC_RED", "BackCard")});
  Own({"BC_BLUE"});
  Own({"BC_RED"});
  EXPECT_TRUE(store->storeItems[0]->IsOwned());
  EXPECT_TRUE(store->storeItems[1]->IsOwned());
}

TEST_F(StoreManagerTest, AnEmptyInventoryLeavesTheTypeListsAsTheyWere) {
  Own({});
  EXPECT_TRUE(store->listBackCard.empty());
  EXPECT_TRUE(store->listBackground.empty());
  LoadCatalog({Item("BC_BLUE", "BackCard")});
  // Emptied by hand as a probe: if an empty inventory rebuilt the type lists from `storeItems`,
  // BC_BLUE would come back.
  store->listBackCard.clear();
  Own({});
  EXPECT_TRUE(store->listBackCard.empty());
}

// Each type has regular and event entries, owned and not owned. BC_EVENT_HALLOWEN stands before
// BC_BLUE in the catalog on purpose, so that a view in catalog order can be told from one that
// puts regular entries first.
class SplitDataTest : public StoreManagerTest {
 protected:
  void SetUp() override {
    StoreManagerTest::SetUp();
    LoadCatalog({Item("BC_DEFAULT", "BackCard"), Item("BG_DEFAULT", "Background"),
                 Item("BC_EVENT_HALLOWEN", "BackCard"), Item("BG_EVENT_OCEAN", "Background"),
                 Item("BC_BLUE", "BackCard"), Item("BG_GRASS", "Background")});
    Own({"BC_DEFAULT", "BC_EVENT_HALLOWEN", "BG_EVENT_OCEAN"});
  }
};

TEST_F(SplitDataTest, CardBackViewsPutRegularBeforeEventEntries) {
  // One call fills all five views from the entries of the given type. `listRegular` and
  // `listFromEvent` divide them by event mark, `listOwned` and `listNotOwned` by ownership, and
  // `listAll` is the regular ones followed by the event ones.
  store->SplitData(StoreItemType::BACK_CARD_ITEM);
  using Names = std::vector<std::string>;
  EXPECT_EQ(Ids(store->listRegular), (Names{"BC_DEFAULT", "BC_BLUE"}));
  EXPECT_EQ(Ids(store->listFromEvent), (Names{"BC_EVENT_HALLOWEN"}));
  EXPECT_EQ(Ids(store->listOwned), (Names{"BC_DEFAULT", "BC_EVENT_HALLOWEN"}));
  EXPECT_EQ(Ids(store->listNotOwned), (Names{"BC_BLUE"}));
  EXPECT_EQ(Ids(store->listAll), (Names{"BC_DEFAULT", "BC_BLUE", "BC_EVENT_HALLOWEN"}));
}

TEST_F(SplitDataTest, SplittingAgainDescribesOnlyTheNewType) {
  store->SplitData(StoreItemType::BACK_CARD_ITEM);
  // The views must be emptied before they are filled again; otherwise `listAll` would hold the
  // three card backs as well as the three backgrounds.
  store->SplitData(StoreItemType::BACKGROUND_ITEM);
  using Names = std::vector<std::string>;
  EXPECT_EQ(Ids(store->listAll), (Names{"BG_DEFAULT", "BG_GRASS", "BG_EVENT_OCEAN"}));
  EXPECT_EQ(Ids(store->listOwned), (Names{"BG_EVENT_OCEAN"}));
  EXPECT_EQ(Ids(store->listNotOwned), (Names{"BG_DEFAULT", "BG_GRASS"}));
  EXPECT_EQ(Ids(store->listFromEvent), (Names{"BG_EVENT_OCEAN"}));
}

// A purchase marks the shared entry; the next split shows it among the owned ones.
TEST_F(SplitDataTest, AnEntryBoughtAfterASplitMovesToOwnedOnTheNextSplit) {
  store->SplitData(StoreItemType::BACK_CARD_ITEM);
  // This inventory no longer holds the two card backs owned from SetUp, but their marks stay, so
  // all three card backs are now owned.
  Own({"BC_BLUE"});
  store->SplitData(StoreItemType::BACK_CARD_ITEM);
  EXPECT_TRUE(store->listNotOwned.empty());
  // The owned view follows the order of `listAll`, regular before event. In catalog order
  // BC_EVENT_HALLOWEN would come before BC_BLUE.
  EXPECT_EQ(Ids(store->listOwned), (std::vector<std::string>{"BC_DEFAULT", "BC_BLUE", "BC_EVENT_HALLOWEN"}));
}

// The background is looked up only when the card back is NO_DEFINED. BC_BLUE with BG_GRASS gives
// the card back, and BC_RED, which this catalog lacks, gives the blank entry even though BG_GRASS
// is there.
TEST_F(SplitDataTest, SearchItemLooksForTheCardBackFirst) {
  struct Case {
    BackCardImage bc;
    BackgroundAPImage bg;
    const char* expected;  // empty: the blank entry
  };
  for (const Case& c : {Case{BackCardImage::BC_DEFAULT, BackgroundAPImage::NO_DEFINED, "BC_DEFAULT"},
                        Case{BackCardImage::NO_DEFINED, BackgroundAPImage::BG_DEFAULT, "BG_DEFAULT"},
                        Case{BackCardImage::BC_BLUE, BackgroundAPImage::BG_GRASS, "BC_BLUE"},
                        Case{BackCardImage::BC_RED, BackgroundAPImage::BG_GRASS, ""},
                        Case{BackCardImage::NO_DEFINED, BackgroundAPImage::NO_DEFINED, ""}}) {
    const auto entry = store->SearchItem(c.bc, c.bg);
    // A failed search also returns an entry, a blank one, so a caller tells it by its empty id and
    // not by a null pointer.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ItemID(), c.expected) << static_cast<int>(c.bc) << "/" << static_cast<int>(c.bg);
    if (std::string(c.expected).empty()) {
      EXPECT_EQ(entry->CatalogItem(), nullptr);
      EXPECT_EQ(entry->Price(), 0);
      EXPECT_EQ(entry->PriceFragment(), 0);
      EXPECT_FALSE(entry->IsOwned());
    } else {
      // The entry itself, not a copy: what the caller marks shows in the store.
      EXPECT_NE(std::find(store->storeItems.begin(), store->storeItems.end(), entry), store->storeItems.end());
    }
  }
}

// Loading, owning and splitting each fill a different group of lists, so Init has something to
// clear in every stage. The raw catalog and inventory must go too, or the next processing step
// would bring the old entries and marks back.
TEST_F(StoreManagerTest, InitEmptiesEveryListAndZeroesTheBalances) {
  LoadCatalog({Item("BC_BLUE", "BackCard")});
  Own({"BC_BLUE"});
  store->SplitData(StoreItemType::BACK_CARD_ITEM);
  store->playerGolds = 5;
  store->playerTrophies = 7;
  store->Init();
  EXPECT_TRUE(store->storeItems.empty());
  EXPECT_TRUE(store->listBackCard.empty());
  EXPECT_TRUE(store->listAll.empty());
  EXPECT_TRUE(store->listOwned.empty());
  EXPECT_TRUE(store->playfabCatalog.empty());
  EXPECT_TRUE(store->playfabItemPlayer.empty());
  EXPECT_EQ(store->playerGolds, 0);
  EXPECT_EQ(store->playerTrophies, 0);
}

}  // namespace
}  // namespace pairly
