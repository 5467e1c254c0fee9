// The shop screen on the headless engine with its real layout and the shipped catalog and
// store: which tab opens, what each tab lists, when the advert entry is offered, and what the
// entries of the energy packs and gold bundles show.
#include <fstream>

#include <nlohmann/json.hpp>

#include "Engine/Ui/Image.h"
#include "Engine/Ui/Toggle.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Layouts/Shop.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/MenuFixture.h"
#include "Support/WatchedToTheEndAds.h"
#include "Vastion/GameSettings.h"

namespace pairly {
namespace {

using testsupport::WatchedToTheEndAds;

nlohmann::json ReadTitleFile(const std::string& path) {
  std::ifstream in(std::string(PAIRLY_CONTENT_DIR) + "/title/" + path);
  return nlohmann::json::parse(in);
}

class ShopScreenTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    SetUpGame({});
    // The shipped catalog and store, as first loading hands them over.
    StoreManager& store = context->store();
    store.Init();
    store.playfabCatalog = ReadTitleFile("catalogs/MainCatalog.json")["Items"].get<std::vector<platform::CatalogItem>>();
    store.playfabStoreItems = ReadTitleFile("stores/DEFAULT_STORE.json")["Items"].get<std::vector<platform::StoreItem>>();
    store.ProcessCatalogData();
    store.ProcessStoreItems();
  }
  Shop& Screen() { return *engine->world().FindComponent<Shop>(); }
  // The names of the entries the list shows, in order.
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& child : Screen().contentList->content()->children()) {
      if (child->activeSelf() && !child->destroyRequested()) names.push_back(child->name());
    }
    return names;
  }
};

TEST_F(ShopScreenTest, OpensOnTheGoldTabWithNothingListedAndTheGoldBalance) {
  context->store().playerGolds = 1234;
  Open("Shop");
  EXPECT_TRUE(Component<engine::Toggle>("tabs/rbGold")->isOn());
  EXPECT_FALSE(Component<engine::Toggle>("tabs/rbFree")->isOn());
  EXPECT_EQ(Screen().currentSelect, 1);
  EXPECT_TRUE(Entries().empty());
  // Not an empty box: the tab says where gold comes from.
  ASSERT_TRUE(Shown("Shop/txtEmpty"));
  EXPECT_EQ(TextOf("Shop/txtEmpty"), Localized("SHOP_GOLD_EMPTY"));
  EXPECT_EQ(TextOf("Shop/txtGold"), "1234");
  EXPECT_FALSE(Shown("Shop/blocker"));
  EXPECT_FALSE(Shown("Shop/popupPlayfabError"));
  EXPECT_EQ(TextOf("rbFree/Label"), Localized("SHOP_FREE"));
  EXPECT_EQ(TextOf("rbEnergy/Label"), Localized("SHOP_ENERGY"));
}

TEST_F(ShopScreenTest, TheEnergyTabListsThePacksInStoreOrderWithTheirTitleAmountAndPrice) {
  Open("Shop");
  Play("tap rbEnergy");
  EXPECT_TRUE(Component<engine::Toggle>("tabs/rbEnergy")->isOn());
  EXPECT_FALSE(Component<engine::Toggle>("tabs/rbGold")->isOn());
  EXPECT_EQ(Entries(), (std::vector<std::string>{"ENERGY_PACK_SMALL", "ENERGY_PACK_MEDIUM", "ENERGY_PACK_LARGE"}));
  EXPECT_EQ(TextOf("ENERGY_PACK_MEDIUM/txtTitle"), Localized("ENERGY_PACK_MEDIUM"));
  EXPECT_EQ(TextOf("ENERGY_PACK_MEDIUM/txtContent"), context->hermes().GetString("SHOP_CONTENT", "10"));
  EXPECT_EQ(TextOf("ENERGY_PACK_MEDIUM/txtPrice"), "350");
  EXPECT_EQ(TextOf("ENERGY_PACK_MEDIUM/btnBuy/label"), Localized("PROFILE_BTN_BUY"));
  EXPECT_TRUE(Shown("ENERGY_PACK_MEDIUM/imgGD"));
  EXPECT_FALSE(Shown("ENERGY_PACK_MEDIUM/txtTitleAds"));
  EXPECT_EQ(Component<engine::Image>("ENERGY_PACK_MEDIUM/imgShop")->path, "iap/iap_energy");
  // Rebuilt from scratch on every change of tab.
  Play("tap rbGold\ntap rbEnergy\nframes 1");
  EXPECT_EQ(Entries().size(), 3u);
}

struct FreeTabCase {
  const char* name;
  bool loaded;
  int watched;
  bool offered;
};

class ShopFreeTab : public ShopScreenTest, public ::testing::WithParamInterface<FreeTabCase> {};

TEST_P(ShopFreeTab, OffersTheAdvertOnlyWhenOneIsLoadedAndTheRunIsUnderItsCap) {
  WatchedToTheEndAds& ads = WatchedToTheEndAds::Install(context->ads());
  ads.loaded = GetParam().loaded;
  ads.watched = GetParam().watched;
  Open("Shop");
  Play("tap rbFree");
  EXPECT_EQ(Screen().currentSelect, 0);
  if (!GetParam().offered) {
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(Shown("Shop/txtEmpty"));
    EXPECT_EQ(TextOf("Shop/txtEmpty"), Localized("SHOP_FREE_EMPTY"));
    return;
  }
  ASSERT_EQ(Entries(), std::vector<std::string>{Shop::AdsEntryName});
  EXPECT_FALSE(Shown("Shop/txtEmpty"));
  EXPECT_EQ(TextOf("videoAds/txtTitleAds"), Localized("SHOP_ADS_TITLE"));
  EXPECT_EQ(TextOf("videoAds/btnBuy/label"), Localized("SHOP_ADS_WATCH"));
  EXPECT_FALSE(Shown("videoAds/txtTitle"));
  EXPECT_FALSE(Shown("videoAds/txtPrice"));
  EXPECT_FALSE(Shown("videoAds/imgGD"));
  EXPECT_EQ(Component<engine::Image>("videoAds/imgShop")->path, "iap/video_img");
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopFreeTab,
                         ::testing::Values(FreeTabCase{"NineWatchedAndOneLoaded", true, 9, true},
                                           FreeTabCase{"TenWatchedInThisRun", true, 10, false},
                                           FreeTabCase{"NoneLoaded", false, 0, false}),
                         [](const ::testing::TestParamInfo<FreeTabCase>& param) { return std::string(param.param.name); });

// The free tab, left open, follows the video: the entry comes once one has loaded and goes once
// it is used up or the run's adverts are all paid, so it never plays nothing.
TEST_F(ShopScreenTest, TheFreeTabsEntryFollowsWhetherAVideoCanBeWatched) {
  WatchedToTheEndAds& ads = WatchedToTheEndAds::Install(context->ads());
  ads.loaded = false;
  Open("Shop");
  Play("tap rbFree");
  EXPECT_TRUE(Entries().empty());
  ads.loaded = true;  // the load from home has come in
  Play("frames 1");
  EXPECT_EQ(Entries(), std::vector<std::string>{Shop::AdsEntryName});
  ads.loaded = false;  // shown: none until the next load
  Play("frames 1");
  EXPECT_TRUE(Entries().empty());
  ads.loaded = true;
  ads.watched = vastion::GameSettings::CAPPING_ADS_PER_SESSION;
  Play("frames 1");
  EXPECT_TRUE(Entries().empty());
  // The other tabs keep what they list.
  Play("tap rbEnergy\nframes 1");
  EXPECT_FALSE(Entries().empty());
}

TEST_F(ShopScreenTest, AGoldBundleShowsItsOwnTitleAndItsBuyButtonDoesNothing) {
  Open("Shop");
  Screen().SetData(context->store().listGoldStore);
  Frames(1);
  ASSERT_EQ(Entries().size(), 2u);
  const std::string bundle(GameVariables::STORE_ITEM_1);
  EXPECT_EQ(TextOf(bundle + "/txtTitle"), Localized("BUNDLE_GOLDS_1"));
  EXPECT_EQ(Component<engine::Image>(bundle + "/imgShop")->path, "iap/iap_gold");
  EXPECT_FALSE(Shown(bundle + "/txtPrice"));
  const int clicks = ClickCount();
  Play("tap " + bundle + "/btnBuy\nframes 2");
  EXPECT_EQ(ClickCount(), clicks + 1);  // the press is heard, and that is all
  EXPECT_FALSE(Shown("Shop/blocker"));
  EXPECT_FALSE(context->gaia().IsAnyPopupOpen());
}

TEST_F(ShopScreenTest, EveryEnergyPackOfTheCatalogHasATitleInEveryLanguage) {
  const StoreManager::ShopItems& packs = context->store().listEnergyStore;
  ASSERT_FALSE(packs.empty());
  vastion::Hermes& hermes = context->hermes();
  for (auto language : {vastion::Enums::Language::ENGLISH, vastion::Enums::Language::INDONESIA,
                        vastion::Enums::Language::ITALY, vastion::Enums::Language::SPAIN}) {
    hermes.SetLanguage(language);
    for (const auto& pack : packs) {
      EXPECT_FALSE(hermes.GetString(ShopUI::TitleKey(pack->ItemID())).empty())
          << pack->ItemID() << " in " << vastion::Hermes::ResourceName(language);
    }
  }
}

TEST_F(ShopScreenTest, ARecordOfNeitherBundleIsTitledByTheTextUnderItsOwnId) {
  EXPECT_EQ(ShopUI::TitleKey("ENERGY_PACK_LARGE"), "ENERGY_PACK_LARGE");
  EXPECT_EQ(ShopUI::TitleKey(std::string(GameVariables::STORE_ITEM_2)), "BUNDLE_GOLDS_2");
}

}  // namespace
}  // namespace pairly
