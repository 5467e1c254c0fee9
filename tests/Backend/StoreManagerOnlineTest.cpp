// The shop, the cosmetics store and every balance shown come from what the real service sends:
// its seeded catalog and store must turn into entries that can be bought, a refresh must show
// the balances a grant or purchase left, and a new account must be able to take the defaults.

#include <optional>
#include <string>

#include "Backend/BackendFixture.h"
#include "Engine/Core/Element.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/StoreManager.h"

namespace backendtest {
namespace {

using pairly::StoreManager;
using pairly::EnumsGame::BackCardImage;
using pairly::EnumsGame::BackgroundAPImage;
using vastion::Enums::Currencies;

class StoreManagerOnlineTest : public BackendFixture {
 protected:
  StoreManager& Store() { return context->store(); }

  // What first loading does with the catalog and the store.
  void LoadCatalogAndStore() {
    StoreManager& store = Store();
    store.Init();
    const auto catalog = pandora->storePandora->GetCatalogStore();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(catalog.reply());
    store.playfabCatalog = catalog.reply()->Catalog;
    store.ProcessCatalogData();
    const auto storeItems = pandora->storePandora->GetStoreItems();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(storeItems.reply());
    store.playfabStoreItems = storeItems.reply()->Store;
    store.ProcessStoreItems();
  }
  void Refresh() {
    Store().UpdatePlayerInventories();
    ASSERT_TRUE(Settle());
  }
  void Buy(const platform::CatalogItem& item, Currencies currency) {
    pandora->storePandora->PurchaseCatalogItem(item, currency);
    ASSERT_TRUE(Settle());
  }
};

TEST_F(StoreManagerOnlineTest, TheSeededShopOffersEveryStoreItemWithItsBundle) {
  SignIn();
  LoadCatalogAndStore();
  const StoreManager& store = Store();
  // Every store item has a catalog item with a bundle, so none is left out.
  EXPECT_EQ(store.listGoldStore.size() + store.listEnergyStore.size(), store.playfabStoreItems.size());
  ASSERT_EQ(store.listGoldStore.size(), 2u);
  EXPECT_EQ(store.listGoldStore[0]->ItemID(), pairly::GameVariables::STORE_ITEM_1);
  EXPECT_EQ(store.listGoldStore[1]->ItemID(), pairly::GameVariables::STORE_ITEM_2);
  for (const auto& entry : store.listGoldStore) {
    EXPECT_TRUE(entry->IsUseRealMoney());
    EXPECT_GT(entry->Price(), 0);
    EXPECT_GT(entry->Content(), 0) << entry->ItemID();
  }
  ASSERT_FALSE(store.listEnergyStore.empty());
  for (const auto& entry : store.listEnergyStore) {
    EXPECT_FALSE(entry->IsUseRealMoney());
    EXPECT_GT(entry->Price(), 0) << entry->ItemID();
    EXPECT_GT(entry->Content(), 0) << entry->ItemID();
  }
  // Both cosmetic classes arrive, each listed before any inventory was read.
  EXPECT_FALSE(store.listBackCard.empty());
  EXPECT_FALSE(store.listBackground.empty());
  EXPECT_EQ(store.listBackCard.size() + store.listBackground.size(), store.storeItems.size());
}

TEST_F(StoreManagerOnlineTest, ANewAccountBuysTheDefaultsWithGoldAndOwnsThem) {
  SignIn();
  LoadCatalogAndStore();
  Refresh();
  StoreManager& store = Store();
  ASSERT_TRUE(store.playfabItemPlayer.empty());  // how first loading tells a new player
  const std::int32_t goldBefore = store.playerGolds;
  EXPECT_EQ(goldBefore, Balance("GD"));
  EXPECT_EQ(store.playerEnergies, Balance("EG"));

  const auto backCard = store.SearchItem(BackCardImage::BC_DEFAULT, BackgroundAPImage::NO_DEFINED);
  const auto background = store.SearchItem(BackCardImage::NO_DEFINED, BackgroundAPImage::BG_DEFAULT);
  ASSERT_NE(backCard->CatalogItem(), nullptr);
  ASSERT_NE(background->CatalogItem(), nullptr);
  ASSERT_LE(backCard->Price() + background->Price(), goldBefore);
  Buy(*backCard->CatalogItem(), Currencies::GD);
  Buy(*background->CatalogItem(), Currencies::GD);
  Refresh();
  store.ProccessPlayerOwnedItem();

  EXPECT_TRUE(backCard->IsOwned());
  EXPECT_TRUE(background->IsOwned());
  EXPECT_EQ(store.playfabItemPlayer.size(), 2u);
  EXPECT_EQ(store.playerGolds, goldBefore - backCard->Price() - background->Price());
  const auto stillForSale = store.SearchItem(BackCardImage::BC_BLUE, BackgroundAPImage::NO_DEFINED);
  EXPECT_FALSE(stillForSale->IsOwned());
}

TEST_F(StoreManagerOnlineTest, AnEnergyPackChargesItsPriceAndGrantsItsContent) {
  SignIn();
  LoadCatalogAndStore();
  Refresh();
  StoreManager& store = Store();
  ASSERT_FALSE(store.listEnergyStore.empty());
  const auto pack = store.listEnergyStore.front();
  const std::int32_t gold = store.playerGolds;
  const std::int32_t energy = store.playerEnergies;
  ASSERT_LE(pack->Price(), gold);
  Buy(*pack->CatalogItem(), Currencies::GD);
  Refresh();
  EXPECT_EQ(store.playerGolds, gold - pack->Price());
  EXPECT_EQ(store.playerEnergies, energy + pack->Content());
}

TEST_F(StoreManagerOnlineTest, ARefreshCopiesTheBalancesAServerFunctionLeft) {
  SignIn();
  Store().Init();
  Refresh();
  const std::int32_t gold = Store().playerGolds;
  const std::int32_t energy = Store().playerEnergies;
  pandora->cloudScript->CloudScriptRun("giftGold", 500, "CAMPAIGN REWARDS");
  pandora->cloudScript->CloudScriptRun("consumeEnergy", 1, "CAMPAIGN GAME");
  pandora->cloudScript->CloudScriptRun("addTrophy", 20, "");
  pandora->cloudScript->CloudScriptVirtualCurrencies(Currencies::FC, "addedVC", 30, "DAILY REWARDS");
  pandora->cloudScript->CloudScriptVirtualCurrencies(Currencies::FB, "addedVC", 40, "DAILY REWARDS");
  Refresh();
  EXPECT_EQ(Store().playerGolds, gold + 500);
  EXPECT_EQ(Store().playerEnergies, energy - 1);
  EXPECT_EQ(Store().playerTrophies, 20);
  EXPECT_EQ(Store().playerFragCard, 30);
  EXPECT_EQ(Store().playerFragBackground, 40);
}

// First loading's screen exists before the manager and so runs its step first in the frame
// the status clears: it must already see the copied balances and items there.
class InventoryReader : public engine::Behaviour {
 public:
  const pairly::GameContext* context = nullptr;  // the test's
  std::optional<std::int32_t> goldSeen;
  engine::Task Read() {
    context->store().UpdatePlayerInventories();
    co_await engine::WaitWhile{[this] { return context->pandora().m_status != 0; }};
    goldSeen = context->store().playerGolds;
  }
};

TEST_F(StoreManagerOnlineTest, ATaskResumedBeforeTheManagerSeesTheNewBalances) {
  SignIn();
  const std::int32_t expected = Balance("GD") + 250;
  pandora->cloudScript->CloudScriptRun("giftGold", 250, "TEST");
  auto element = std::make_unique<engine::Element>("reader");
  InventoryReader& reader = element->AddComponent<InventoryReader>();
  reader.context = context.get();
  engine->world().AttachRoot(std::move(element));
  Frames(1);
  reader.StartCoroutine(reader.Read());
  ASSERT_TRUE(FramesUntil([&] { return reader.goldSeen.has_value(); }));
  EXPECT_EQ(*reader.goldSeen, expected);
}

}  // namespace
}  // namespace backendtest
