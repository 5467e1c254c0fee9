// A player without energy presses a campaign mission, online, through the real screens and the
// real service in this process: the not-enough-currency popup says what is missing, its way to
// the shop stays switched off while the game has no shop, and the game goes on.
#include "Engine/Ui/Button.h"
#include "Scripts/Managers/StoreManager.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

using NoEnergyTest = e2e::OnlineGameTest;

TEST_F(NoEnergyTest, AMissionPressedWithoutEnergyShowsWhatIsMissingAndTheGameGoesOn) {
  FirstStart();
  ChangeBalance("EG", -StoreManager::Instance()->playerEnergies);
  Restart();  // the next start reads the balances again
  ASSERT_EQ(StoreManager::Instance()->playerEnergies, 0);
  Play("tap btnCampaign\nwait-screen Campaign");
  EXPECT_EQ(Text("balanceBar/txtEnergy"), "0");
  Play("tap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay\nwait-popup POPUP_NEC");
  EXPECT_EQ(Text("popupNEC/txtValueMiss"), "1");
  EXPECT_TRUE(Find("popupNEC/imgEG")->activeInHierarchy());

  // The way to the shop is there but switched off: the game has no shop screen yet.
  auto* shop = Find("popupNEC/btnShop")->GetComponent<engine::Button>();
  ASSERT_TRUE(shop->element()->activeInHierarchy());
  EXPECT_FALSE(shop->interactable);
  Play("tap popupNEC/btnShop\nframes 5");
  EXPECT_EQ(engine->activeScene(), "Campaign");
  EXPECT_TRUE(IsPopupOpen("POPUP_NEC"));

  // Still the whole screen: the popup closes, a mission asks again, back leads home.
  Play("tap popupNEC/btnClose\ntap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay");
  Play("wait-popup POPUP_NEC\nback\nframes 2");
  EXPECT_FALSE(vastion::Gaia::Instance()->IsAnyPopupOpen());
  Play("back\nwait-screen Home");
  EXPECT_EQ(StoreManager::Instance()->playerEnergies, 0);  // no match was started or charged
}

}  // namespace
}  // namespace pairly
