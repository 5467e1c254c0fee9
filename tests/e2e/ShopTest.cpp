// The shop online, through the real screens and the real service in this process: a pack the
// player cannot afford charges nothing and says what is missing; a rewarded advert watched to
// its end pays its gold once, through the service.
#include "Engine/Ui/Button.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/StoreManager.h"
#include "Support/WatchedToTheEndAds.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

using ShopTest = e2e::OnlineGameTest;
using testsupport::WatchedToTheEndAds;

TEST_F(ShopTest, APackChargesNothingBelowItsPriceAndIsBoughtWithExactlyIt) {
  FirstStart();
  ChangeBalance("GD", 150 - ServiceBalance("GD"));
  Restart();
  const std::int32_t energy = ServiceBalance("EG");
  const auto purchases = Count("/v1/player/purchase");
  Play("tap btnShop\nwait-screen Shop");
  EXPECT_EQ(Text("Shop/txtGold"), "150");
  Play("tap rbEnergy\ntap ENERGY_PACK_SMALL/btnBuy\nwait-popup POPUP_NEC");
  EXPECT_EQ(Text("popupNEC/txtValueMiss"), "50");
  EXPECT_TRUE(Visible("popupNEC/imgGD"));
  EXPECT_FALSE(Visible("popupNEC/imgEG"));
  EXPECT_FALSE(Visible("popupNEC/btnShop"));  // the player is in the shop already
  EXPECT_FALSE(Visible("Shop/blocker"));
  Play("tap popupNEC/btnClose\nframes 5");
  EXPECT_EQ(Count("/v1/player/purchase"), purchases);
  EXPECT_EQ(ServiceBalance("GD"), 150);
  EXPECT_EQ(ServiceBalance("EG"), energy);

  // With exactly the price the pack is bought, down to no gold at all.
  ChangeBalance("GD", 50);
  Restart();
  Play("tap btnShop\nwait-screen Shop\ntap rbEnergy\ntap ENERGY_PACK_SMALL/btnBuy");
  EXPECT_TRUE(FramesUntil([this] { return !Visible("Shop/blocker"); }));
  EXPECT_FALSE(vastion::Gaia::Instance()->IsAnyPopupOpen());
  EXPECT_EQ(ServiceBalance("GD"), 0);
  EXPECT_EQ(ServiceBalance("EG"), energy + 5);
  EXPECT_EQ(Text("Shop/txtGold"), "0");
}

// The back key while a pack is bought: the shop stays until the service's balances are shown,
// and leads home again once they are.
TEST_F(ShopTest, APurchaseHoldsTheBackKeyUntilItsBalancesAreShown) {
  FirstStart();
  ChangeBalance("GD", 500 - ServiceBalance("GD"));
  Restart();
  const std::int32_t energy = ServiceBalance("EG");
  Play("tap btnShop\nwait-screen Shop\ntap rbEnergy\ntap ENERGY_PACK_SMALL/btnBuy");
  ASSERT_TRUE(Visible("Shop/blocker"));
  Play("back\nframes 2");
  EXPECT_EQ(engine->activeScene(), "Shop");
  ASSERT_TRUE(FramesUntil([this] { return !Visible("Shop/blocker"); }));
  EXPECT_EQ(engine->activeScene(), "Shop");
  EXPECT_EQ(ServiceBalance("GD"), 300);
  EXPECT_EQ(ServiceBalance("EG"), energy + 5);
  EXPECT_EQ(Text("Shop/txtGold"), "300");
  Play("back\nwait-screen Home");
}

TEST_F(ShopTest, AnAdvertWatchedToItsEndPaysItsGoldOnceThroughTheService) {
  FirstStart();
  WatchedToTheEndAds& ads = WatchedToTheEndAds::Install();
  // Left behind by a screen before (the start popup's interstitial): the shop must not run it.
  bool staleCallbackRan = false;
  ads.afterWatch = [&staleCallbackRan] { staleCallbackRan = true; };
  const std::int32_t gold = ServiceBalance("GD");
  Play("tap btnShop\nwait-screen Shop\ntap rbFree");
  ASSERT_TRUE(Visible("contentList/content/videoAds"));
  EXPECT_EQ(Text("videoAds/txtTitleAds"), vastion::Hermes::Instance()->GetString("SHOP_ADS_TITLE"));
  Play("tap videoAds/btnBuy\nwait-popup POPUP_ADS_REWARD");
  EXPECT_FALSE(staleCallbackRan);
  EXPECT_EQ(Text("popupAdsReward/txtValue"), "70");
  Play("tap popupAdsReward/btnClaim");
  EXPECT_TRUE(FramesUntil([] { return !vastion::Gaia::Instance()->IsAnyPopupOpen(); }));
  EXPECT_EQ(ServiceBalance("GD"), gold + GameVariables::ADS_REWARDS);
  EXPECT_EQ(Text("Shop/txtGold"), std::to_string(gold + GameVariables::ADS_REWARDS));
  EXPECT_FALSE(ads.finished);
  // Claimed once: the popup does not come back, and no second grant follows.
  Play("frames 30");
  EXPECT_FALSE(IsPopupOpen(std::string(GameVariables::POPUP_ADS_REWARD)));
  EXPECT_EQ(ServiceBalance("GD"), gold + GameVariables::ADS_REWARDS);
}

TEST_F(ShopTest, AnUnclaimedRewardIsOfferedAsSoonAsTheShopShows) {
  FirstStart();
  WatchedToTheEndAds& ads = WatchedToTheEndAds::Install();
  ads.finished = true;  // watched, and not claimed before the shop was left
  Play("frames 5");
  EXPECT_FALSE(vastion::Gaia::Instance()->IsAnyPopupOpen());  // only the shop pays it
  Play("tap btnShop\nwait-screen Shop\nwait-popup POPUP_ADS_REWARD");
  // The claim is the way on: closed, it comes back in the next frame.
  Play("back\nframes 2");
  EXPECT_TRUE(IsPopupOpen(std::string(GameVariables::POPUP_ADS_REWARD)));
}

}  // namespace
}  // namespace pairly
