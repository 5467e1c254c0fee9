// The cheats menu on the headless engine: the shipped build has no way to it; in a cheat build
// its local shortcuts (the easy season, the forced crash) do what they say. Its grants through
// the service are played in tests/e2e/CheatsTest.cpp.
#include "Engine/Ui/Button.h"
#include "Scripts/Layouts/Cheats.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/MenuFixture.h"
#include "Vastion/GameSettings.h"

namespace pairly {
namespace {

using CheatsScreenTest = MenuFixture;

TEST_F(CheatsScreenTest, OnlyACheatBuildRegistersTheCheatsMenu) {
  SetUpGame({});
  EXPECT_EQ(engine->screens().Has("Cheats"), vastion::GameSettings::IS_CHEAT);
  if constexpr (vastion::GameSettings::IS_CHEAT) return;
  // Asked for by name, as the options screen's cheats button would: the player stays.
  Open("Home");
  Open("Cheats");
  EXPECT_EQ(engine->activeScene(), "Home");
  // A button bound to it is switched off in this build.
  engine::Element holder("holder");
  auto& button = holder.AddComponent<engine::Button>();
  vastion::Gaia::Instance()->BindSceneButton(&button, "Cheats");
  EXPECT_FALSE(button.interactable);
}

class CheatBuildTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    SetUpGame({});
    RegisterCheatScreens(*engine);  // as a cheat build's RegisterScreens does
    EventsManager::Instance()->Init();
    Open("Home");
    Open("Cheats");
    ASSERT_EQ(engine->activeScene(), "Cheats");
  }
};

TEST_F(CheatBuildTest, TheEasySeasonDealsThreePairsForTheRestOfTheRunAndBackLeadsHome) {
  ASSERT_EQ(EventsManager::Instance()->levelPairSeasonal, 50);
  Play("tap btnEasyEvent");
  EXPECT_EQ(EventsManager::Instance()->levelPairSeasonal, Cheats::EasySeasonalPairs);
  EXPECT_EQ(ClickCount(), 1);
  Play("back\nframes 2");
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_EQ(EventsManager::Instance()->levelPairSeasonal, Cheats::EasySeasonalPairs);
}

TEST_F(CheatBuildTest, TheCrashButtonEndsTheGameAbnormally) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Play("tap btnTestCrash"), "");
}

}  // namespace
}  // namespace pairly
