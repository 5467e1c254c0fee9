// What the result of a match offers, online, through the real screens and the real service in
// this process: Retry and, after a campaign win, Next, each showing and charging the energy a
// start costs and paying the finished match first; Enter for the main button and back for OK;
// the not-enough-energy popup when the player cannot pay; and a locked mission that says which
// win opens it.
#include "Engine/Ui/Button.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Vastion/Hermes/Hermes.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

class MatchResultTest : public e2e::OnlineGameTest {
 protected:
  void StartMission(int button) {
    Play("tap UIlevel" + std::to_string(button) + "\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay");
    Play("wait-screen APCampaign");
  }
  int PlayedMission() const { return context->actionPhase().selectedMission.MissionID(); }
  bool IsMain(const std::string& path) const { return Find(path)->GetComponent<engine::Button>()->isDefault; }
};

TEST_F(MatchResultTest, RetryAndNextChargeAStartsEnergyAfterTheFinishedMatchIsPaid) {
  FirstStart();
  const std::int32_t energy = ServiceBalance("EG");
  const std::int32_t gold = ServiceBalance("GD");
  Play("tap btnCampaign\nwait-screen Campaign");

  // A locked mission says which win opens it, and opens nothing.
  Play("tap UIlevel2\nframes 2");
  EXPECT_FALSE(IsPopupOpen("POPUP_START_MISSION"));
  EXPECT_EQ(Text("txtLocked"), "Mission 2 is locked: win mission 1 to open it.");

  // Mission 1 (2 pairs, 20 s) lost: Retry is the main button, at one energy.
  StartMission(1);
  Advance(21);
  Play("wait-popup POPUP_RESULT");
  EXPECT_TRUE(Visible("objLose/buttons/btnRetryLose"));
  EXPECT_EQ(Text("btnRetryLose/cost/txtCost"), "1");
  EXPECT_EQ(Text("btnRetryLose/label"), context->hermes().GetString("POPUP_AP_RETRY"));
  EXPECT_TRUE(IsMain("btnRetryLose"));
  EXPECT_FALSE(Visible("btnNextWin"));
  Play("enter\nwait-screen APCampaign");
  EXPECT_EQ(PlayedMission(), 1);
  EXPECT_EQ(ServiceBalance("EG"), energy - 2);  // one start, then the retry
  EXPECT_EQ(ServiceBalance("GD"), gold);

  // Won this time: Next, the mission the win opens, is the main button; the win is paid first.
  FindAllPairs();
  Play("wait-popup POPUP_RESULT");
  EXPECT_TRUE(Visible("btnRetryWin"));
  EXPECT_TRUE(Visible("btnNextWin"));
  EXPECT_EQ(Text("btnNextWin/cost/txtCost"), "1");
  EXPECT_TRUE(IsMain("btnNextWin"));
  EXPECT_FALSE(IsMain("btnOKWin"));
  Play("enter\nwait-screen APCampaign");
  EXPECT_EQ(PlayedMission(), 2);
  EXPECT_EQ(context->actionPhase().GetCardsObject().size(), 6u);  // 3 pairs
  EXPECT_EQ(ServiceBalance("GD"), gold + 20);
  EXPECT_EQ(ServiceBalance("EG"), energy - 3);

  // Back on a result leaves as OK does: paid, and on the campaign screen, then Home below it.
  FindAllPairs();
  Play("wait-popup POPUP_RESULT\nback\nwait-screen Campaign");
  EXPECT_EQ(ServiceBalance("GD"), gold + 20 + 30);
  EXPECT_EQ(ServiceBalance("EG"), energy - 3);
  Play("back\nwait-screen Home");
}

TEST_F(MatchResultTest, ARetryWithoutTheEnergyForItShowsTheNotEnoughEnergyPopupOnceTheMatchIsPaid) {
  FirstStart();
  ChangeBalance("EG", 1 - ServiceBalance("EG"));
  Restart();
  Play("tap btnCampaign\nwait-screen Campaign");
  StartMission(1);
  FindAllPairs();
  Play("wait-popup POPUP_RESULT");
  const std::int32_t gold = ServiceBalance("GD");
  EXPECT_EQ(ServiceBalance("EG"), 0);
  Play("tap btnRetryWin\nwait-screen Campaign\nwait-popup POPUP_NEC");
  EXPECT_EQ(Text("popupNEC/txtValueMiss"), "1");
  EXPECT_TRUE(Visible("popupNEC/imgEG"));
  EXPECT_EQ(ServiceBalance("GD"), gold + 20);
  EXPECT_EQ(ServiceBalance("EG"), 0);
  Play("tap popupNEC/btnClose\nframes 2");
  EXPECT_FALSE(IsPopupOpen("POPUP_NEC"));
}

}  // namespace
}  // namespace pairly
