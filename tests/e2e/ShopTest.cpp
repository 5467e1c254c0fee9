// The shop online, through the real screens and the real service in this process: a pack the
// player cannot afford charges nothing and says what is missing, one it can is bought behind the
// blocker (the rewarded adverts: ShopAdvertsTest, with the real provider).
#include "Engine/Ui/Button.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/StoreManager.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

using ShopTest = e2e::OnlineGameTest;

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

}  // namespace
}  // namespace pairly
