// The free-mode screen: three board sizes and Play, which sets up a free match without energy.
#include "Scripts/Layouts/Freeplay.h"

#include "Engine/Ui/Toggle.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/MenuFixture.h"
#include "Scripts/SharedData.h"

namespace pairly {
namespace {

using EnumsGame::LevelFreeMode;

// One board size: its toggle on the screen, the level and pairs it must select, and the keys of
// its two texts.
struct Size {
  const char* toggle;
  LevelFreeMode level;
  int pairs;
  const char* labelKey;
  const char* descriptionKey;
};

// The order is that of the screen, and TogglesOn reports in it. The medium size takes its texts
// from the FREE_MODE_NORMAL keys, so the keys cannot be derived from the level's name.
constexpr Size Sizes[] = {
    {"rbEasy", LevelFreeMode::FREE_MODE_EASY, 5, "FREE_MODE_EASY", "FREE_MODE_EASY_INFO"},
    {"rbMedium", LevelFreeMode::FREE_MODE_MEDIUM, 10, "FREE_MODE_NORMAL", "FREE_MODE_NORMAL_INFO"},
    {"rbHard", LevelFreeMode::FREE_MODE_HARD, 20, "FREE_MODE_HARD", "FREE_MODE_HARD_INFO"},
};

class FreeplayTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    SetUpGame({.offline = true});
    // Freeplay is reached through Home's button and not opened directly, so Home lies below it on
    // the stack for the back button to return to. The extra frame lets the change of screen
    // happen.
    Open("Home");
    Play("tap btnFreePlay\nframes 1");
  }
  Freeplay* Screen() const { return engine->world().FindComponent<Freeplay>(); }
  // Which toggles are on, in screen order.
  std::vector<bool> TogglesOn() const {
    std::vector<bool> on;
    for (const Size& size : Sizes) on.push_back(Component<engine::Toggle>(size.toggle)->isOn());
    return on;
  }
  // Takes an element of Sizes itself, because the expected toggle is found by address: a copy
  // would match none of them. For Sizes[1] the list is false, true, false, so a second toggle left
  // on fails as well.
  void ExpectSelected(const Size& size) {
    std::vector<bool> expected;
    for (const Size& other : Sizes) expected.push_back(&other == &size);
    EXPECT_EQ(TogglesOn(), expected);
    EXPECT_EQ(Screen()->selectedLevel, size.level);
    // The mission follows the choice at once, before Play is pressed.
    EXPECT_EQ(Screen()->mission.LevelPair(), size.pairs);
    EXPECT_EQ(TextOf("txtDescription"), Localized(size.descriptionKey));
  }
};

TEST_F(FreeplayTest, OpensOnEasyWithEverySizeCaptioned) {
  ASSERT_EQ(engine->activeScene(), "Freeplay");
  ExpectSelected(Sizes[0]);
  for (const Size& size : Sizes) EXPECT_EQ(TextOf(std::string(size.toggle) + "/Label"), Localized(size.labelKey));
  EXPECT_EQ(TextOf("btnPlay"), Localized("FREE_MODE_BTN_PLAY"));
}

TEST_F(FreeplayTest, ChoosingASizeSelectsOnlyThatOne) {
  // Hard first, so that every step leaves a size that was on.
  for (const Size* size : {&Sizes[2], &Sizes[1], &Sizes[0], &Sizes[2]}) {
    // Names the toggle in a failure, since the loop visits rbHard twice and the checks are shared.
    SCOPED_TRACE(size->toggle);
    Play(std::string("tap ") + size->toggle);
    ExpectSelected(*size);
  }
}

TEST_F(FreeplayTest, PressingTheSizeAlreadyChosenKeepsIt) {
  Play("tap rbMedium\ntap rbMedium\ntap rbMedium");
  ExpectSelected(Sizes[1]);
}

TEST_F(FreeplayTest, PlaySetsUpAFreeMatchOfTheChosenSizeAndOpensTheLoadingScreen) {
  ActionPhaseManager& match = context->actionPhase();
  match.selectedMission.SetMissionID(7);
  match.selectedMission.SetIsLocked(true);
  context->shared().loadingType = EnumsGame::LoadingType::LOADING_BACK_TO_MENU;
  Play("tap rbHard\ntap btnPlay");

  EXPECT_EQ(context->shared().loadingType, EnumsGame::LoadingType::LOADING_TO_ACTION_PHASE);
  EXPECT_EQ(match.gameType, EnumsGame::GameType::FREE_MODE_GAME);
  // A throw-away mission: the pairs and nothing of a campaign mission played before.
  Mission expected;
  expected.SetLevelPair(20);
  EXPECT_EQ(match.selectedMission, expected);
  EXPECT_EQ(engine->activeScene(), "Loading");
  EXPECT_EQ(context->gaia().currentLayout, "Loading");
}

TEST_F(FreeplayTest, TheBackButtonReturnsHome) {
  Play("tap btnBack\nframes 1");
  EXPECT_EQ(engine->activeScene(), "Home");
  // Going back takes Freeplay off the stack instead of putting a second Home on top.
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Home"});
}

}  // namespace
}  // namespace pairly
