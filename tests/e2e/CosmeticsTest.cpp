// Card backs and match backgrounds, online, through the real screens and the real service in
// this process: one bought with gold and one with fragments from the profile's store, each only
// after the player said yes to its price and the balance it leaves, both put into use, drawn by
// the next match and kept by the next start; a price the balance cannot pay charges nothing.
#include "Engine/Ui/Toggle.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

using EnumsGame::BackCardImage;
using EnumsGame::BackgroundAPImage;

class CosmeticsTest : public e2e::OnlineGameTest {
 protected:
  // From home to the store of one kind, under the filter of the items not owned yet.
  void OpenStore(const char* changeButton) {
    Play(std::string("tap btnProfile\nwait-screen Profile\ntap ") + changeButton + "\nwait-screen ChangeAPSettings");
    Play("tap filters/rbNotOwned");
  }
  void BackHome() { Play("tap btnBack\nwait-screen Profile\ntap btnBack\nwait-screen Home"); }
  // Until the purchase and the refresh after it have settled.
  void WaitForPurchase() { ASSERT_TRUE(FramesUntil([this] { return !Visible("blocker"); })); }
  const DataPlayerBase& Record() const { return context->save().playerData; }
  std::int32_t Milestone(const std::string& achievement) const {
    for (const Achieve& entry : Record().DataAchievements()) {
      if (entry.IDAchievements() == achievement) return entry.CurrentMilestone();
    }
    return -1;
  }
};

TEST_F(CosmeticsTest, BoughtWithGoldAndFragmentsSelectedDrawnByTheNextMatchAndKeptByARestart) {
  FirstStart();
  // Too little gold for the blue card back (1500): the popup says how much is missing, and
  // the service charges nothing.
  const std::int32_t gold = ServiceBalance("GD");
  ASSERT_LT(gold, 1500);
  OpenStore("btnChangeBC");
  Play("tap BC_BLUE/btnBuy\nwait-popup POPUP_NEC");
  EXPECT_EQ(Text("popupNEC/txtValueMiss"), std::to_string(1500 - gold));
  EXPECT_TRUE(Visible("popupNEC/imgGD"));
  Play("tap popupNEC/btnClose\nframes 2");
  EXPECT_EQ(ServiceBalance("GD"), gold);
  EXPECT_FALSE(ServiceOwns("BC_BLUE"));
  BackHome();

  // An operator's grant, read by the next start.
  ChangeBalance("GD", 2000);
  ChangeBalance("FB", 45);
  Restart();
  ASSERT_EQ(context->store().playerGolds, gold + 2000);

  const std::int32_t spent = Milestone("ACH1");
  const std::int32_t bought = Milestone("ACH6");
  OpenStore("btnChangeBC");
  Play("tap BC_BLUE/btnBuy\nwait-popup POPUP_CONFIRMATION");
  EXPECT_EQ(Text("popupConfirmation/txtConfirmation"), "Buy the card back “Blue” for 1500 gold?\nYou will have " +
                                                           std::to_string(gold + 500) + " gold left.");
  // Cancel spends nothing; the question comes again with the next press.
  Play("tap popupConfirmation/btnNoExit\nframes 5");
  EXPECT_EQ(ServiceBalance("GD"), gold + 2000);
  EXPECT_FALSE(ServiceOwns("BC_BLUE"));
  Play("tap BC_BLUE/btnBuy\nwait-popup POPUP_CONFIRMATION\ntap popupConfirmation/btnYesExit");
  WaitForPurchase();
  EXPECT_EQ(Milestone("ACH1"), spent + 1500);  // gold spent
  EXPECT_EQ(Milestone("ACH6"), bought + 1);
  EXPECT_EQ(ServiceBalance("GD"), gold + 2000 - 1500);
  EXPECT_TRUE(ServiceOwns("BC_BLUE"));
  EXPECT_EQ(Text("balances/gold/txtGold"), std::to_string(gold + 500));
  EXPECT_TRUE(Find("filters/rbOwned")->GetComponent<engine::Toggle>()->isOn());
  Play("tap BC_BLUE/btnSelect\nframes 2");
  EXPECT_TRUE(Visible("BC_BLUE/txtSelected"));
  Play("tap btnBack\nwait-screen Profile");
  EXPECT_EQ(Picture("imgBC"), "back_cards/back_card_blue");

  Play("tap btnChangeBG\nwait-screen ChangeAPSettings\ntap filters/rbNotOwned\ntap BG_GRASS/btnBuyFrag");
  Play("wait-popup POPUP_CONFIRMATION");
  EXPECT_EQ(Text("popupConfirmation/txtConfirmation"),
            "Buy the background “Meadow” for 40 background fragments?\nYou will have 5 background fragments left.");
  Play("tap popupConfirmation/btnYesExit");
  WaitForPurchase();
  EXPECT_EQ(ServiceBalance("FB"), 5);
  EXPECT_EQ(ServiceBalance("GD"), gold + 500);  // fragments only
  EXPECT_TRUE(ServiceOwns("BG_GRASS"));
  EXPECT_EQ(Milestone("ACH1"), spent + 1500);  // no gold this time
  EXPECT_EQ(Milestone("ACH6"), bought + 2);
  Play("tap BG_GRASS/btnSelect\nframes 2\ntap btnBack\nwait-screen Profile");
  EXPECT_EQ(Picture("imgBG"), "backgrounds/bg_ap_grass_prev");
  EXPECT_EQ(Record().BackCard(), BackCardImage::BC_BLUE);
  EXPECT_EQ(Record().BackgroundAP(), BackgroundAPImage::BG_GRASS);

  // Free mode's size pictures show the blue back already; the next match deals it, on the grass.
  Play("tap btnBack\nwait-screen Home\ntap btnFreePlay\nwait-screen Freeplay");
  for (const char* size : {"rbEasy", "rbMedium", "rbHard"}) {
    for (const auto& tile : Find(std::string(size) + "/picture")->children()) {
      EXPECT_EQ(tile->GetComponent<engine::Image>()->path, "back_cards/back_card_blue") << size;
    }
  }
  Play("tap btnPlay\nwait-screen APCampaign");
  EXPECT_EQ(Picture("panelCards/cards[0]"), "back_cards/back_card_blue");
  EXPECT_EQ(Picture("panelCards/cards[9]"), "back_cards/back_card_blue");
  EXPECT_EQ(Picture("APCampaign/background"), "backgrounds/bg_ap_grass");
  FindAllPairs();
  Play("wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Freeplay");

  // A new start keeps the choice, and so does the board.
  Restart();
  EXPECT_EQ(Record().BackCard(), BackCardImage::BC_BLUE);
  EXPECT_EQ(Record().BackgroundAP(), BackgroundAPImage::BG_GRASS);
  Play("tap btnProfile\nwait-screen Profile");
  EXPECT_EQ(Picture("imgBC"), "back_cards/back_card_blue");
  EXPECT_EQ(Picture("imgBG"), "backgrounds/bg_ap_grass_prev");
  Play("tap btnBack\nwait-screen Home\ntap btnFreePlay\nwait-screen Freeplay\ntap btnPlay\nwait-screen APCampaign");
  EXPECT_EQ(Picture("panelCards/cards[0]"), "back_cards/back_card_blue");
  EXPECT_EQ(Picture("APCampaign/background"), "backgrounds/bg_ap_grass");
}

// The service's copy of the record wins at every start: a choice made after the last match
// must reach it too, or the next start takes it back. And a purchase under way holds the back
// key, or its balances and owned mark would never reach the screens.
TEST_F(CosmeticsTest, APurchaseHoldsTheBackKeyAndAChoiceMadeAfterTheLastMatchSurvivesARestart) {
  FirstStart();
  ChangeBalance("FC", 40);
  Restart();
  OpenStore("btnChangeBC");
  Play("tap BC_BLUE/btnBuyFrag\nwait-popup POPUP_CONFIRMATION");
  EXPECT_EQ(Text("popupConfirmation/txtConfirmation"),
            "Buy the card back “Blue” for 40 card-back fragments?\nYou will have 0 card-back fragments left.");
  Play("tap popupConfirmation/btnYesExit");
  // The back key leaves no purchase half seen: the screen stays until its refresh is in.
  ASSERT_TRUE(Visible("blocker"));
  Play("back");
  EXPECT_EQ(engine->activeScene(), "ChangeAPSettings");
  WaitForPurchase();
  EXPECT_EQ(ServiceBalance("FC"), 0);
  EXPECT_TRUE(Visible("BC_BLUE/btnSelect"));
  Play("tap BC_BLUE/btnSelect\nframes 2");
  ASSERT_TRUE(FramesUntil([this] { return context->pandora().m_status == 0; }));

  Restart();
  EXPECT_EQ(Record().BackCard(), BackCardImage::BC_BLUE);
  Play("tap btnProfile\nwait-screen Profile");
  EXPECT_EQ(Picture("imgBC"), "back_cards/back_card_blue");
}

}  // namespace
}  // namespace pairly
