// A player without energy presses a campaign mission, online, through the real screens and the
// real service in this process: the not-enough-currency popup says what is missing, its way to
// the shop opens on its energy tab and sells an energy pack for gold once the player says yes to
// what it costs, and back at the campaign the mission starts.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Toggle.h"
#include "Scripts/Managers/StoreManager.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

using NoEnergyTest = e2e::OnlineGameTest;

TEST_F(NoEnergyTest, AMissionPressedWithoutEnergyLeadsToTheShopAndStartsOnceAPackIsBought) {
  FirstStart();
  ChangeBalance("EG", -context->store().playerEnergies);
  Restart();  // the next start reads the balances again
  ASSERT_EQ(context->store().playerEnergies, 0);
  const std::int32_t gold = ServiceBalance("GD");
  ASSERT_GE(gold, 200);
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_EQ(Text("balanceBar/txtEnergy"), "0");
  Play("tap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay\nwait-popup POPUP_NEC");
  EXPECT_EQ(Text("popupNEC/txtValueMiss"), "1");
  EXPECT_TRUE(Visible("popupNEC/imgEG"));

  // The popup closes with the back key and asks again; its shop button leads to the shop.
  Play("back\nframes 2");
  EXPECT_FALSE(context->gaia().IsAnyPopupOpen());
  Play("tap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay\nwait-popup POPUP_NEC");
  Play("tap popupNEC/btnShop\nwait-screen Shop");
  EXPECT_EQ(Text("Shop/txtGold"), std::to_string(gold));
  EXPECT_EQ(Text("Shop/txtEnergy"), "0");
  // Short of energy, the player lands where energy is sold.
  EXPECT_TRUE(Find("tabs/rbEnergy")->GetComponent<engine::Toggle>()->isOn());
  EXPECT_TRUE(Visible("ENERGY_PACK_SMALL/btnBuy"));

  // The smallest pack: 200 gold for 5 energy, asked about first. The blocker takes every press
  // while it is bought.
  Play("tap ENERGY_PACK_SMALL/btnBuy\nwait-popup POPUP_CONFIRMATION");
  EXPECT_EQ(Text("popupConfirmation/txtConfirmation"),
            "Buy Small energy pack (+5 energy) for 200 gold?\nYou will have " + std::to_string(gold - 200) + " gold left.");
  EXPECT_EQ(ServiceBalance("GD"), gold) << "nothing is spent before the answer";
  Find("popupConfirmation/btnYesExit")->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(Visible("Shop/blocker"));
  EXPECT_FALSE(driver->RunLine("tap ENERGY_PACK_MEDIUM/btnBuy").ok);
  EXPECT_TRUE(FramesUntil([this] { return !Visible("Shop/blocker"); }));
  EXPECT_EQ(ServiceBalance("GD"), gold - 200);
  EXPECT_EQ(ServiceBalance("EG"), 5);
  EXPECT_EQ(Text("Shop/txtGold"), std::to_string(gold - 200));
  // The shop says what was bought, and shows it in its header.
  EXPECT_TRUE(Visible("Shop/note/imgNoteEG"));
  EXPECT_EQ(Text("Shop/note/txtNote"), "Bought: +5");
  Play("frames 1");
  EXPECT_EQ(Text("Shop/txtEnergy"), "5");

  // Back leads to the campaign the shop was opened from, where the mission now starts.
  Play("back\nwait-screen Campaign");
  EXPECT_EQ(Text("balanceBar/txtEnergy"), "5");
  Play("tap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay\nwait-screen APCampaign");
  EXPECT_EQ(ServiceBalance("EG"), 4);
  EXPECT_EQ(ServiceBalance("GD"), gold - 200);
}

}  // namespace
}  // namespace pairly
