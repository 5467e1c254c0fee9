// The home screen online, through the real screens and the real service in this process: the
// season's decorations kept clear of every control, a daily reward waiting shown on its button
// until it is claimed, and the balance that leads to the shop.
#include <string>
#include <vector>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/Toggle.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

class HomeTest : public e2e::OnlineGameTest {
 protected:
  // What a player can press on the screen, and the title above them.
  std::vector<engine::Element*> Controls() const {
    std::vector<engine::Element*> found;
    engine->world().ForEachElement([&found](engine::Element& element) {
      if (!element.activeInHierarchy()) return;
      const bool control = element.GetComponent<engine::Button>() != nullptr || element.GetComponent<engine::Toggle>() != nullptr;
      if (control || element.name() == "title" || element.name() == "logo") found.push_back(&element);
    });
    return found;
  }
  std::vector<engine::Element*> Decorations() const {
    std::vector<engine::Element*> shown;
    for (const auto& decoration : Find("decorations")->children()) {
      if (decoration->activeSelf()) shown.push_back(decoration.get());
    }
    return shown;
  }
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin < b.xMax() && b.xMin < a.xMax() && a.yMin < b.yMax() && b.yMin < a.yMax();
}

// 24 December: Christmas runs, and today's daily reward waits.
TEST_F(HomeTest, ASeasonsDecorationsStandClearOfEveryControlAndAWaitingRewardShowsOnItsButton) {
  FirstStartOn("2026-12-24T10:00");
  EXPECT_EQ(Picture("background"), "events/christmas/bg_christmas_event");
  const std::vector<engine::Element*> decorations = Decorations();
  ASSERT_EQ(decorations.size(), 6u);
  for (std::size_t i = 0; i < decorations.size(); ++i) {
    EXPECT_EQ(decorations[i]->GetComponent<engine::Image>()->path, "events/christmas/home_decor_christmas_" + std::to_string(i));
    for (engine::Element* control : Controls()) {
      EXPECT_FALSE(Overlap(decorations[i]->WorldRect(), control->WorldRect())) << decorations[i]->Path() << " and " << control->Path();
    }
  }

  EXPECT_TRUE(Visible("btnDailyRewards/badge"));
  Play("tap btnDailyRewards\nwait-screen DailyReward\ntap panelDailyReward/days[23]/btn_claim");
  ASSERT_TRUE(FramesUntil([this] { return Visible("panelDailyReward/days[23]/checkImg"); }));
  Play("back\nwait-screen Home");
  EXPECT_FALSE(Visible("btnDailyRewards/badge"));

  // The balance is the way to the shop.
  Play("tap balanceBar\nwait-screen Shop");
}

// 1 July: no season, so no decorations.
TEST_F(HomeTest, WithoutASeasonThereAreNoDecorations) {
  FirstStartOn("2026-07-01T10:00");
  EXPECT_EQ(Picture("background"), "backgrounds/bg_home");
  EXPECT_TRUE(Decorations().empty());
}

}  // namespace
}  // namespace pairly
