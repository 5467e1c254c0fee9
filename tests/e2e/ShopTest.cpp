// The shop online, through the real screens and the real service in this process: a pack the
// player cannot afford charges nothing and says what is missing, one it can is asked about and
// then bought behind the blocker, and the cheapest goes on one tap only when the player chose so
// (the rewarded adverts: ShopAdvertsTest, with the real provider).
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Toggle.h"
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
  const auto purchases = Count("POST /v1/player/purchase");
  Play("tap btnShop\nwait-screen Shop");
  EXPECT_EQ(Text("Shop/txtGold"), "150");
  Play("tap rbEnergy\ntap ENERGY_PACK_SMALL/btnBuy\nwait-popup POPUP_NEC");
  EXPECT_EQ(Text("popupNEC/txtValueMiss"), "50");
  EXPECT_TRUE(Visible("popupNEC/imgGD"));
  EXPECT_FALSE(Visible("popupNEC/imgEG"));
  EXPECT_FALSE(Visible("popupNEC/btnShop"));  // the player is in the shop already
  // Instead of an empty box: where gold comes from.
  EXPECT_TRUE(Visible("popupNEC/txtWhere"));
  EXPECT_EQ(Text("popupNEC/txtWhere"), context->hermes().GetString("SHOP_GOLD_EMPTY"));
  EXPECT_FALSE(Visible("Shop/blocker"));
  Play("tap popupNEC/btnClose\nframes 5");
  EXPECT_EQ(Count("POST /v1/player/purchase"), purchases);
  EXPECT_EQ(ServiceBalance("GD"), 150);
  EXPECT_EQ(ServiceBalance("EG"), energy);

  // With exactly the price the pack is bought, down to no gold at all.
  ChangeBalance("GD", 50);
  Restart();
  Play("tap btnShop\nwait-screen Shop\ntap rbEnergy\ntap ENERGY_PACK_SMALL/btnBuy\nwait-popup POPUP_CONFIRMATION");
  EXPECT_EQ(Text("popupConfirmation/txtConfirmation"), "Buy Small energy pack (+5 energy) for 200 gold?\nYou will have 0 gold left.");
  Play("tap popupConfirmation/btnYesExit");
  EXPECT_TRUE(FramesUntil([this] { return !Visible("Shop/blocker"); }));
  EXPECT_FALSE(context->gaia().IsAnyPopupOpen());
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
  Play("tap btnShop\nwait-screen Shop\ntap rbEnergy\ntap ENERGY_PACK_SMALL/btnBuy\nwait-popup POPUP_CONFIRMATION");
  Play("tap popupConfirmation/btnYesExit");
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

// The purchase's answer carries the balances after it: one request, and the header shows them
// as soon as it is in.
TEST_F(ShopTest, AnEnergyPackIsBoughtInOneRequest) {
  FirstStart();
  ChangeBalance("GD", 500 - ServiceBalance("GD"));
  Restart();
  const std::int32_t energy = ServiceBalance("EG");
  Play("tap btnShop\nwait-screen Shop\ntap rbEnergy\ntap ENERGY_PACK_SMALL/btnBuy\nwait-popup POPUP_CONFIRMATION");
  ASSERT_TRUE(FramesUntil([this] { return context->pandora().m_status == 0; }));
  const std::uint64_t requests = service->metrics().CountAll();
  const auto purchases = Count("POST /v1/player/purchase");
  Play("tap popupConfirmation/btnYesExit");
  ASSERT_TRUE(FramesUntil([this] { return !Visible("Shop/blocker"); }));
  EXPECT_EQ(service->metrics().CountAll() - requests, 1U);
  EXPECT_EQ(Count("POST /v1/player/purchase") - purchases, 1U);
  EXPECT_EQ(Text("Shop/txtGold"), "300");
  EXPECT_EQ(Text("Shop/txtEnergy"), std::to_string(energy + 5));
  EXPECT_EQ(ServiceBalance("GD"), 300);
  EXPECT_EQ(ServiceBalance("EG"), energy + 5);
}

// Every pack asks before it spends, and Cancel spends nothing; with the shop's one-tap choice on
// (kept on the device), the cheapest pack goes without the question and the others still ask.
TEST_F(ShopTest, APackIsBoughtOnlyAfterYesUnlessTheCheapestIsChosenForOneTap) {
  FirstStart();
  ChangeBalance("GD", 2000 - ServiceBalance("GD"));
  Restart();
  const std::int32_t energy = ServiceBalance("EG");
  const auto purchases = Count("POST /v1/player/purchase");
  Play("tap btnShop\nwait-screen Shop\ntap rbEnergy");
  EXPECT_FALSE(Find("tglQuickBuy")->GetComponent<engine::Toggle>()->isOn()) << "asking is the default";
  struct Case {
    const char* pack;
    const char* question;
  };
  const Case cases[] = {
      {"ENERGY_PACK_SMALL", "Buy Small energy pack (+5 energy) for 200 gold?\nYou will have 1800 gold left."},
      {"ENERGY_PACK_MEDIUM", "Buy Medium energy pack (+10 energy) for 350 gold?\nYou will have 1650 gold left."},
  };
  for (const Case& c : cases) {
    Play(std::string("tap ") + c.pack + "/btnBuy\nwait-popup POPUP_CONFIRMATION");
    EXPECT_EQ(Text("popupConfirmation/txtConfirmation"), c.question);
    EXPECT_EQ(Text("popupConfirmation/btnNoExit"), "Cancel");
    Play("tap popupConfirmation/btnNoExit\nframes 5");
    EXPECT_FALSE(context->gaia().IsAnyPopupOpen()) << c.pack;
    EXPECT_FALSE(Visible("Shop/blocker")) << c.pack;
  }
  EXPECT_EQ(Count("POST /v1/player/purchase"), purchases);
  EXPECT_EQ(ServiceBalance("GD"), 2000);

  Play("tap tglQuickBuy");
  Restart();
  Play("tap btnShop\nwait-screen Shop\ntap rbEnergy");
  ASSERT_TRUE(Find("tglQuickBuy")->GetComponent<engine::Toggle>()->isOn()) << "kept by the device";
  Play("tap ENERGY_PACK_SMALL/btnBuy");
  EXPECT_FALSE(context->gaia().IsAnyPopupOpen()) << "no question for the cheapest";
  ASSERT_TRUE(FramesUntil([this] { return !Visible("Shop/blocker"); }));
  EXPECT_EQ(ServiceBalance("GD"), 1800);
  EXPECT_EQ(ServiceBalance("EG"), energy + 5);
  Play("tap ENERGY_PACK_MEDIUM/btnBuy\nwait-popup POPUP_CONFIRMATION\ntap popupConfirmation/btnNoExit\nframes 5");
  EXPECT_EQ(ServiceBalance("GD"), 1800);
}

}  // namespace
}  // namespace pairly
