// The achievements online, through the real screens and the real service in this process:
// matches won until a tier is reached, its gold claimed once, whatever is pressed afterwards
// and however often the game starts again; every row's count toward its next tier, and goals of
// one thing worded for one in each language.
#include <string>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/ScrollList.h"
#include "Scripts/Managers/SaveManager.h"
#include "Vastion/Gaia/Gaia.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

class AchievementsTest : public e2e::OnlineGameTest {
 protected:
  // From home, through the profile screen's achievements button.
  void OpenAchievements() {
    Play("tap btnProfile\nwait-screen Profile\ntap btnAchievements\nwait-screen Achievements");
  }
  void WinGoldRush() {
    Play("tap btnEvents\nwait-screen Event\ntap panelUI/btnPlay");
    WinMatch();
    Play("wait-screen Event\nback\nwait-screen Home");
  }
  static std::string Row(int index) { return "list/content/achieveObj[" + std::to_string(index) + "]"; }
  bool Claimable(int row) const {
    const engine::Element* claim = Find(Row(row) + "/btnClaim");
    return claim != nullptr && claim->GetComponent<engine::Button>()->interactable;
  }
  // Presses the row's claim button and waits for the claim to end.
  void Claim(int row) {
    Play("tap " + Row(row) + "/btnClaim");
    ASSERT_TRUE(FramesUntil([this] { return !engine->held() && context->pandora().m_status == 0; }));
    Frames(2);
  }
  void ScrollToEnd() {
    auto* list = Find("list")->GetComponent<engine::ScrollList>();
    list->ScrollTo(list->MaxOffset());
    Frames(1);
  }
  const Achieve& Record(int row) const { return context->save().playerData.DataAchievements()[static_cast<std::size_t>(row)]; }
};

// 12 March: the gold rush runs (3000 gold a win). Three wins reach "Gold Rusher" tier 1 (3
// wins, 200 gold) and "Treasure Hunter" tier 1 (1000 gold won, 100 gold).
TEST_F(AchievementsTest, AReachedTierPaysItsGoldOnceAcrossPressesAndRestarts) {
  FirstStart("2026-03-12T10:00");
  OpenAchievements();
  EXPECT_FALSE(Claimable(2));
  EXPECT_TRUE(Visible(Row(2) + "/stars/imgStar0"));
  EXPECT_EQ(Text(Row(2) + "/txtTitle"), "Gold Rusher");
  Play("back\nwait-screen Profile\nback\nwait-screen Home");
  for (int win = 0; win < 3; ++win) WinGoldRush();

  OpenAchievements();
  EXPECT_TRUE(Claimable(2));
  EXPECT_TRUE(Visible(Row(2) + "/stars/imgStar1"));
  EXPECT_FALSE(Visible(Row(2) + "/stars/imgStar0"));
  const std::int32_t gold = ServiceBalance("GD");
  Claim(2);
  EXPECT_EQ(ServiceBalance("GD"), gold + 200);
  EXPECT_FALSE(Claimable(2));
  EXPECT_FALSE(Visible(Row(2) + "/stars/imgStar1"));
  EXPECT_EQ(Text(Row(2) + "/txtDescription"), "Win Gold Rush event matches.\nGoal: win 10 matches");
  EXPECT_EQ(Record(2).IsTarget1Complete(), 2);
  Play("tap " + Row(2) + "/btnClaim");  // a button that cannot be used any more
  Advance(5);
  EXPECT_EQ(ServiceBalance("GD"), gold + 200);

  // The next start keeps the tier claimed; the other reached tier is still there to claim.
  Restart("2026-03-12T18:00");
  OpenAchievements();
  EXPECT_FALSE(Claimable(2));
  ScrollToEnd();
  EXPECT_TRUE(Claimable(4));
  Claim(4);
  EXPECT_EQ(ServiceBalance("GD"), gold + 300);

  Restart("2026-03-13T09:00");
  OpenAchievements();
  ScrollToEnd();
  EXPECT_FALSE(Claimable(2));
  EXPECT_FALSE(Claimable(4));
  EXPECT_EQ(ServiceBalance("GD"), gold + 300);
}

// A campaign win counts on its row at once; each row shows its count toward the tier to claim
// next, and a goal of one thing reads as one in every language.
TEST_F(AchievementsTest, EachRowCountsTowardItsNextTierAndAGoalOfOneReadsAsOne) {
  FirstStart();
  Play("tap btnCampaign\nwait-screen Campaign\ntap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay");
  WinMatch();
  Play("wait-screen Campaign\nback\nwait-screen Home");
  OpenAchievements();
  struct Expected {
    int row;
    const char* count;
    const char* goal;
  };
  const Expected rows[] = {
      {0, "0 / 2000", "Goal: spend 2000 gold"},
      {1, "1 / 10", "Goal: win 10 matches"},
      {2, "0 / 3", "Goal: win 3 matches"},
      {3, "0 / 1", "Goal: claim 1 season reward"},
      {5, "0 / 1", "Goal: buy 1 item"},
  };
  for (const Expected& r : rows) {
    if (r.row == 5) ScrollToEnd();
    EXPECT_EQ(Text(Row(r.row) + "/txtProgress"), r.count) << r.row;
    const std::string description = Text(Row(r.row) + "/txtDescription");
    EXPECT_EQ(description.substr(description.find('\n') + 1), r.goal) << r.row;
  }

  const std::pair<const char*, const char*> languages[] = {
      {"rbIN", "Target: beli 1 item"}, {"rbIT", "Obiettivo: compra 1 oggetto"}, {"rbSP", "Objetivo: compra 1 objeto"}};
  for (const auto& [toggle, goal] : languages) {
    Play("back\nwait-screen Profile\nback\nwait-screen Home\ntap btnSettings\nwait-screen Settings");
    Play(std::string("tap btnLanguage\nwait-popup POPUP_LANGUAGE\ntap ") + toggle + "\ntap popupLanguage/btnSave\nframes 1");
    Play("back\nwait-screen Home");
    OpenAchievements();
    ScrollToEnd();
    const std::string description = Text(Row(5) + "/txtDescription");
    EXPECT_EQ(description.substr(description.find('\n') + 1), goal) << toggle;
  }
}

}  // namespace
}  // namespace pairly
