// The profile and the cosmetics store on the headless engine with their real layouts: what each
// filter lists, what each entry offers (buy with gold or fragments, select, the mark of the item
// in use or of an event item), a purchase the balance cannot pay, the choice of an owned item
// as the next matches will draw it, and the game-services achievements button.
#include <map>
#include <string>
#include <vector>

#include "Scripts/Layouts/ChangeAPSettings.h"
#include "Scripts/Layouts/Profile.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/MenuFixture.h"
#include "Scripts/SharedData.h"
#include "Vastion/Platforms/PlatformsManager.h"

namespace pairly {
namespace {

using EnumsGame::BackCardImage;
using EnumsGame::BackgroundAPImage;
using EnumsGame::StoreItemType;
using Prices = std::map<std::string, std::uint32_t>;

// Builds a catalog entry with just an id, a class and prices; the other fields keep their
// defaults. The price map is keyed by currency code, and a code left out means the item has no
// price in that currency, which differs from the price of 0 that the default items carry.
platform::CatalogItem Item(const std::string& id, const std::string& itemClass, Prices prices) {
  platform::CatalogItem item;
  item.ItemId = id;
  item.ItemClass = itemClass;
  item.VirtualCurrencyPrices = std::move(prices);
  return item;
}

class CosmeticsStoreTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    SetUpGame({});
    StoreManager& store = context->store();
    store.Init();
    // Catalog order mixes regular and event items, so the views' order shows.
    store.playfabCatalog = {
        Item("BC_DEFAULT", "BackCard", {{"GD", 0}}),
        Item("BC_EVENT_HALLOWEN", "BackCard", {{"TR", 20000}}),
        Item("BC_BLUE", "BackCard", {{"GD", 500}, {"FC", 40}}),
        Item("BC_RED", "BackCard", {{"GD", 1500}, {"FC", 40}}),
        Item("BC_EVENT_OCEAN", "BackCard", {{"TR", 20000}}),
        Item("BC_ORANGE", "BackCard", {{"GD", 2000}}),
        Item("BG_DEFAULT", "Background", {{"GD", 0}}),
        Item("BG_GRASS", "Background", {{"GD", 1500}, {"FB", 40}}),
        Item("BG_WOOD", "Background", {{"GD", 2500}, {"FB", 60}}),
    };
    store.ProcessCatalogData();
    for (const char* id : {"BC_DEFAULT", "BC_EVENT_HALLOWEN", "BC_RED", "BG_DEFAULT", "BG_WOOD"}) {
      platform::ItemInstance instance;
      instance.ItemId = id;
      store.playfabItemPlayer.push_back(instance);
    }
    store.ProccessPlayerOwnedItem();
    store.playerGolds = 300;
    store.playerFragCard = 50;
    store.playerFragBackground = 7;
    store.playerEnergies = 9;
    context->save().playerData.SetBackCard(BackCardImage::BC_DEFAULT);
    context->save().playerData.SetBackgroundAP(BackgroundAPImage::BG_DEFAULT);
  }

  void OpenStore(StoreItemType type) {
    context->shared().storeType = type;
    Open("ChangeAPSettings");
  }
  // The entries the list shows, in order.
  std::vector<std::string> Listed() const {
    std::vector<std::string> ids;
    const engine::Element* content = engine->world().Find("contentList/content");
    for (const auto& entry : content->children()) {
      if (entry->activeSelf() && !entry->destroyRequested()) ids.push_back(entry->name());
    }
    return ids;
  }
  std::vector<std::string> TogglesOn() const {
    std::vector<std::string> on;
    for (const char* name : {"rbAll", "rbOwned", "rbNotOwned", "rbFromEvent", "rbRegular"}) {
      if (Component<engine::Toggle>(std::string("filters/") + name)->isOn()) on.push_back(name);
    }
    return on;
  }
};

// The toggle's element name under "filters/", and the ids expected in the order shown.
struct FilterCase {
  const char* toggle;
  std::vector<std::string> listed;
};

class CosmeticsFilterTest : public CosmeticsStoreTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CosmeticsFilterTest, EachFilterListsItsViewOfTheCardBacksAndIsTheOneToggleOn) {
  OpenStore(StoreItemType::BACK_CARD_ITEM);
  // The store opens with rbAll already on, so the rbAll case also checks that pressing the active
  // filter leaves it on.
  Play(std::string("tap filters/") + GetParam().toggle + "\nframes 1");
  EXPECT_EQ(Listed(), GetParam().listed);
  EXPECT_EQ(TogglesOn(), std::vector<std::string>{GetParam().toggle});
}

// Regular items come first and event items last, each group in catalog order: BC_EVENT_HALLOWEN is
// second in the catalog but fifth under rbAll. Owned and not owned split the six card backs
// between them, and so do event and regular. The toggle name becomes part of the test name, so it
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Filters, CosmeticsFilterTest,
    ::testing::Values(
        FilterCase{"rbAll", {"BC_DEFAULT", "BC_BLUE", "BC_RED", "BC_ORANGE", "BC_EVENT_HALLOWEN", "BC_EVENT_OCEAN"}},
        FilterCase{"rbOwned", {"BC_DEFAULT", "BC_RED", "BC_EVENT_HALLOWEN"}},
        FilterCase{"rbNotOwned", {"BC_BLUE", "BC_ORANGE", "BC_EVENT_OCEAN"}},
        FilterCase{"rbFromEvent", {"BC_EVENT_HALLOWEN", "BC_EVENT_OCEAN"}},
        FilterCase{"rbRegular", {"BC_DEFAULT", "BC_BLUE", "BC_RED", "BC_ORANGE"}}),
    [](const ::testing::TestParamInfo<FilterCase>& param) { return std::string(param.param.toggle); });

TEST_F(CosmeticsStoreTest, OpensOnTheAllFilterWithEveryCardBackAndNoBackground) {
  OpenStore(StoreItemType::BACK_CARD_ITEM);
  EXPECT_EQ(TogglesOn(), std::vector<std::string>{"rbAll"});
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"BC_DEFAULT", "BC_BLUE", "BC_RED", "BC_ORANGE", "BC_EVENT_HALLOWEN", "BC_EVENT_OCEAN"}));
  EXPECT_EQ(TextOf("txtTitle"), Localized("PROFILE_BACK_CARD"));
  EXPECT_EQ(TextOf("balances/gold/txtGold"), "300");
  EXPECT_EQ(TextOf("balances/fragment/txtFragment"), "50");
  EXPECT_FALSE(Shown("blocker"));
  EXPECT_FALSE(Shown("popupPlayfabError"));
}

TEST_F(CosmeticsStoreTest, EveryEntryCanBeScrolledIntoViewAndAFilterChangeStartsAgainAtTheFirst) {
  OpenStore(StoreItemType::BACK_CARD_ITEM);
  auto* list = Component<engine::ScrollList>("contentList");
  // The list's own frame, taken before scrolling, is the window that the entries are measured
  // against.
  const engine::Rect shown = list->element()->WorldRect();
  const engine::Rect last = engine->world().Find("BC_EVENT_OCEAN")->WorldRect();
  // Without this overflow there would be nothing to scroll, and the checks below would pass
  // without proving anything.
  ASSERT_GT(last.xMax(), shown.xMax());  // six entries do not fit side by side
  list->ScrollTo(list->MaxOffset());
  // The entry's position is read only after a frame has run with the new offset. The half unit of
  // slack below absorbs rounding in the layout.
  Frames(1);
  const engine::Rect scrolled = engine->world().Find("BC_EVENT_OCEAN")->WorldRect();
  EXPECT_LE(scrolled.xMax(), shown.xMax() + 0.5f);
  EXPECT_GE(scrolled.xMin, shown.xMin - 0.5f);

  // The list is still at its far end here, so an offset of 0 afterwards can only come from the
  // filter change.
  Play("tap filters/rbRegular\nframes 1");
  EXPECT_FLOAT_EQ(list->offset(), 0);
  EXPECT_GE(engine->world().Find("BC_DEFAULT")->WorldRect().xMin, shown.xMin - 0.5f);
}

TEST_F(CosmeticsStoreTest, TheBackgroundStoreListsOnlyBackgroundsWithTheirPreviewsAndFragments) {
  OpenStore(StoreItemType::BACKGROUND_ITEM);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"BG_DEFAULT", "BG_GRASS", "BG_WOOD"}));
  EXPECT_EQ(TextOf("txtTitle"), Localized("PROFILE_BACKGROUND"));
  // The same label shows 50 in the card-back store; here it has to switch to the background
  // fragments, and its icon with it.
  EXPECT_EQ(TextOf("balances/fragment/txtFragment"), "7");
  EXPECT_TRUE(Shown("balances/fragment/imgFB"));
  EXPECT_FALSE(Shown("balances/fragment/imgFC"));
  EXPECT_TRUE(Shown("BG_GRASS/imgLandscape"));
  EXPECT_FALSE(Shown("BG_GRASS/imgPortrait"));
  EXPECT_EQ(Component<engine::Image>("BG_GRASS/imgLandscape")->path, "backgrounds/bg_ap_grass_prev");
  EXPECT_TRUE(Shown("BG_GRASS/imgFB"));
  EXPECT_FALSE(Shown("BG_GRASS/imgFC"));
}

// What one card-back entry shows under the all filter, with BC_DEFAULT in use.
struct EntryCase {
  // The flags are what the entry shows, in the order of the checks below; `prices` stands for both
  // the gold price text and its icon.
  const char* id;
  bool buy, buyFragment, select, selected, fromEvent, prices;
};

class CosmeticsEntryTest : public CosmeticsStoreTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(CosmeticsEntryTest, OffersWhatTheItemAllows) {
  OpenStore(StoreItemType::BACK_CARD_ITEM);
  const EntryCase& c = GetParam();
  const std::string entry = std::string(c.id) + "/";
  EXPECT_EQ(Shown(entry + "btnBuy"), c.buy);
  EXPECT_EQ(Shown(entry + "btnBuyFrag"), c.buyFragment);
  EXPECT_EQ(Shown(entry + "btnSelect"), c.select);
  EXPECT_EQ(Shown(entry + "txtSelected"), c.selected);
  EXPECT_EQ(Shown(entry + "txtFromEvent"), c.fromEvent);
  EXPECT_EQ(Shown(entry + "txtPrice"), c.prices);
  EXPECT_EQ(Shown(entry + "imgIcon"), c.prices);
  EXPECT_EQ(TextOf(entry + "txtTittle"), Localized(c.id));
  EXPECT_TRUE(Shown(entry + "imgPortrait"));
  EXPECT_FALSE(Shown(entry + "imgLandscape"));
}

// The item in use shows its mark in place of a select button. An owned event item offers select
// and still carries its event mark, while one not owned offers nothing to press, although the
// catalog gives it a price.
INSTANTIATE_TEST_SUITE_P(
    Entries, CosmeticsEntryTest,
    ::testing::Values(EntryCase{"BC_DEFAULT", false, false, false, true, false, false},
                      EntryCase{"BC_BLUE", true, true, false, false, false, true},
                      EntryCase{"BC_RED", false, false, true, false, false, false},
                      EntryCase{"BC_EVENT_HALLOWEN", false, false, true, false, true, false},
                      EntryCase{"BC_EVENT_OCEAN", false, false, false, false, true, false},
                      // No fragment price in the catalog: the service would refuse any.
                      EntryCase{"BC_ORANGE", true, false, false, false, false, true}),
    [](const ::testing::TestParamInfo<EntryCase>& param) { return std::string(param.param.id); });

TEST_F(CosmeticsStoreTest, APriceEntryShowsTheCatalogPricesAndPictures) {
  OpenStore(StoreItemType::BACK_CARD_ITEM);
  EXPECT_EQ(TextOf("BC_BLUE/txtPrice"), "500");
  EXPECT_EQ(TextOf("BC_BLUE/txtPriceFrag"), "40");
  EXPECT_TRUE(Shown("BC_BLUE/imgFC"));
  EXPECT_FALSE(Shown("BC_BLUE/imgFB"));
  EXPECT_EQ(Component<engine::Image>("BC_BLUE/imgPortrait")->path, "back_cards/back_card_blue");
}

// The balances to start from, the button pressed, and what the popup should show: the missing
// amount, its currency icon and whether it offers the shop.
struct ShortCase {
  const char* name;
  std::int32_t gold, cardFragments;
  const char* button;
  const char* missing;
  const char* icon;
  bool shopOffered;
};

class CosmeticsShortTest : public CosmeticsStoreTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(CosmeticsShortTest, ABalanceTooLowOpensThePopupForWhatIsMissingAndBuysNothing) {
  const ShortCase& c = GetParam();
  context->store().playerGolds = c.gold;
  context->store().playerFragCard = c.cardFragments;
  OpenStore(StoreItemType::BACK_CARD_ITEM);
  Play(std::string("tap BC_BLUE/") + c.button + "\nwait-popup POPUP_NEC");
  EXPECT_EQ(TextOf("popupNEC/txtValueMiss"), c.missing);
  EXPECT_TRUE(Shown(std::string("popupNEC/") + c.icon));
  EXPECT_EQ(Shown("popupNEC/btnShop"), c.shopOffered);
  // Where the shop is no way, the popup says where the currency comes from instead.
  EXPECT_EQ(Shown("popupNEC/txtWhere"), !c.shopOffered);
  EXPECT_FALSE(Shown("blocker"));
  EXPECT_EQ(context->store().playerGolds, c.gold);
  EXPECT_EQ(context->store().playerFragCard, c.cardFragments);
  EXPECT_FALSE(context->store().SearchItem(BackCardImage::BC_BLUE, BackgroundAPImage::NO_DEFINED)->IsOwned());
}

// Each case is short in one currency only, so the popup must follow the button pressed. BC_BLUE
// costs 500 gold or 40 fragments: 500 - 300 leaves 200 missing with enough fragments at hand, and
// 40 - 10 leaves 30 missing with plenty of gold.
INSTANTIATE_TEST_SUITE_P(
    Shortfalls, CosmeticsShortTest,
    ::testing::Values(ShortCase{"Gold", 300, 50, "btnBuy", "200", "imgGD", true},
                      ShortCase{"CardFragments", 5000, 10, "btnBuyFrag", "30", "imgFC", false}),
    [](const ::testing::TestParamInfo<ShortCase>& param) { return std::string(param.param.name); });

TEST_F(CosmeticsStoreTest, SelectingAnOwnedCardBackPutsItInUseSavesItAndShowsTheOwnedFilter) {
  OpenStore(StoreItemType::BACK_CARD_ITEM);
  const int clicks = ClickCount();
  Play("tap BC_RED/btnSelect\nframes 1");
  EXPECT_EQ(context->save().playerData.BackCard(), BackCardImage::BC_RED);
  EXPECT_EQ(context->save().playerData.BackgroundAP(), BackgroundAPImage::BG_DEFAULT);
  EXPECT_GT(ClickCount(), clicks);
  EXPECT_EQ(TogglesOn(), std::vector<std::string>{"rbOwned"});
  EXPECT_EQ(Listed(), (std::vector<std::string>{"BC_DEFAULT", "BC_RED", "BC_EVENT_HALLOWEN"}));
  EXPECT_TRUE(Shown("BC_RED/txtSelected"));
  EXPECT_FALSE(Shown("BC_RED/btnSelect"));
  EXPECT_TRUE(Shown("BC_DEFAULT/btnSelect"));

  // On the device at once: the next run reads the choice back.
  vastion::Hestia& hestia = context->hestia();
  hestia.LoadDataPlayer();
  context->save().LoadPlayerData();
  EXPECT_EQ(context->save().playerData.BackCard(), BackCardImage::BC_RED);
}

TEST_F(CosmeticsStoreTest, SelectingABackgroundLeavesTheCardBackAlone) {
  OpenStore(StoreItemType::BACKGROUND_ITEM);
  Play("tap BG_WOOD/btnSelect\nframes 1");
  EXPECT_EQ(context->save().playerData.BackgroundAP(), BackgroundAPImage::BG_WOOD);
  EXPECT_EQ(context->save().playerData.BackCard(), BackCardImage::BC_DEFAULT);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"BG_DEFAULT", "BG_WOOD"}));
}

TEST_F(CosmeticsStoreTest, TheProfileShowsTheBalancesAndTheItemsInUseAndOpensTheStoreForEachKind) {
  context->save().playerData.SetBackCard(BackCardImage::BC_RED);
  context->save().playerData.SetBackgroundAP(BackgroundAPImage::BG_WOOD);
  Open("Home");
  Open("Profile");
  EXPECT_EQ(TextOf("txtGold"), "300");
  EXPECT_EQ(TextOf("txtFragCard"), "50");
  EXPECT_EQ(TextOf("txtFragBackground"), "7");
  EXPECT_EQ(TextOf("txtEnergy"), "9");
  EXPECT_EQ(Component<engine::Image>("imgBC")->path, "back_cards/back_card_red");
  EXPECT_EQ(Component<engine::Image>("imgBG")->path, "backgrounds/bg_ap_wood_prev");

  Play("tap btnChangeBG\nwait-screen ChangeAPSettings");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"BG_DEFAULT", "BG_GRASS", "BG_WOOD"}));
  Play("back\nwait-screen Profile\ntap btnChangeBC\nwait-screen ChangeAPSettings");
  EXPECT_EQ(Listed().front(), "BC_DEFAULT");
  Play("tap btnBack\nwait-screen Profile\ntap btnBack\nwait-screen Home");
}

TEST_F(CosmeticsStoreTest, TheGameServicesButtonShowsOnlyWhenSignedInAndSaysSoWhenTheOverviewCannotShow) {
  vastion::AndroidPlatform& platform = *context->platforms().androidPlatform;
  Open("Profile");
  EXPECT_FALSE(Shown("btnGoogleAchievements"));

  platform.isPlayGameLoginSuccess = true;
  Open("Profile");
  ASSERT_TRUE(Shown("btnGoogleAchievements"));
  Play("tap btnGoogleAchievements");  // the overview is the platform's (its own tests show it)
  EXPECT_FALSE(Shown("txtNotice"));

  // The sign-in lost meanwhile: no overview to ask for, and the press says so for a while.
  platform.isPlayGameLoginSuccess = false;
  Play("tap btnGoogleAchievements");
  EXPECT_TRUE(Shown("txtNotice"));
  EXPECT_EQ(TextOf("txtNotice"), Localized("PROFILE_GAME_SERVICES_NOT_AVAILABLE"));
  Advance(Profile::NoticeSeconds + 0.1);
  EXPECT_FALSE(Shown("txtNotice"));
}

}  // namespace
}  // namespace pairly
