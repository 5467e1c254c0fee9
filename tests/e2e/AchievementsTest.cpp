// The achievements online, through the real screens and the real service in this process:
// matches won until a tier is reached, its gold claimed once, whatever is pressed afterwards
// and however often the game starts again.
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
    ASSERT_TRUE(FramesUntil([this] { return !engine->held() && vastion::Pandora::Instance()->m_status == 0; }));
    Frames(2);
  }
  void ScrollToEnd() {
    auto* list = Find("list")->GetComponent<engine::ScrollList>();
    list->ScrollTo(list->MaxOffset());
    Frames(1);
  }
  const Achieve& Record(int row) const { return SaveManager::Instance()->playerData.DataAchievements()[static_cast<std::size_t>(row)]; }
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

}  // namespace
}  // namespace pairly
