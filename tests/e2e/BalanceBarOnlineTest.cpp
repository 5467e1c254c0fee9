// The balance bar online, through the real screens and the real service in this process: the
// tutorial's grant and a campaign match's charge and grant show on the bar as the service
// answered them, with the time to the next energy point once energy is below its cap.
#include "Scripts/Managers/StoreManager.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

using BalanceBarOnlineTest = e2e::OnlineGameTest;

TEST_F(BalanceBarOnlineTest, AGrantAndAChargeShowOnTheBarAsTheServiceAnswered) {
  LaunchGame();
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign\ntap popupTutorial/btnPlay");
  FindAllPairs();
  Play("wait-popup POPUP_RESULT");
  EXPECT_EQ(Text("popupResult/objWin/txtValue"), "200");
  EXPECT_EQ(Text("popupResult/objWin/txtStatsWin").rfind("Pairs: 2 / 2   Attempts: 2   Time: 0:0", 0), 0u)
      << Text("popupResult/objWin/txtStatsWin");
  Play("tap btnOKWin\nwait-screen Home\nframes 1");

  const StoreManager& store = context->store();
  const int gold = store.playerGolds;
  const int energy = store.playerEnergies;
  ASSERT_GE(gold, 200);  // the tutorial's grant is in
  ASSERT_GE(energy, 1);
  EXPECT_TRUE(engine->world().Find("balanceBar")->activeInHierarchy());
  EXPECT_EQ(Text("balanceBar/txtGold"), std::to_string(gold));
  EXPECT_EQ(Text("balanceBar/txtEnergy"), std::to_string(energy));
  EXPECT_EQ(Text("balanceBar/txtRecharge"), "Full");  // a new player starts at the cap

  // Mission 1 deals two pairs: one energy charged, twenty gold granted.
  Play("tap btnCampaign\nwait-screen Campaign\ntap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay");
  Play("wait-screen APCampaign");
  FindAllPairs();
  Play("wait-popup POPUP_RESULT");
  EXPECT_EQ(Text("popupResult/objWin/txtValue"), "20");
  Play("tap btnOKWin\nwait-screen Campaign\nframes 1");
  EXPECT_EQ(store.playerGolds, gold + 20);
  EXPECT_EQ(store.playerEnergies, energy - 1);
  EXPECT_EQ(Text("balanceBar/txtGold"), std::to_string(gold + 20));
  EXPECT_EQ(Text("balanceBar/txtEnergy"), std::to_string(energy - 1));
  // The service's clock stands still in this test: it answered a whole recharge period, and
  // the bar counts down from there on the game's own time.
  EXPECT_EQ(store.energySecondsToRecharge, std::optional<std::int32_t>(600));
  EXPECT_EQ(Text("balanceBar/txtRecharge").rfind("+1 in ", 0), 0u) << Text("balanceBar/txtRecharge");
  EXPECT_TRUE(engine->world().Find("UIlevel1/imgDone")->activeInHierarchy());
}

}  // namespace
}  // namespace pairly
