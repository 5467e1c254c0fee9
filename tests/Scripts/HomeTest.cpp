// The home screen: the root of the navigation stack, its buttons, and what offline mode locks.
#include "Scripts/Layouts/Home.h"

#include "Scripts/MenuFixture.h"

namespace pairly {
namespace {

// One button of the home screen: the scene it leads to and whether offline mode must lock it.
struct HomeButton {
  const char* field;
  const char* labelKey;
  const char* screen;
  bool needsBackend;
};

// The names differ between columns, so each is written out: btnEvents leads to the scene Event,
// and btnFreePlay to Freeplay.
constexpr HomeButton Buttons[] = {
    {"btnCampaign", "HOME_BTN_CAMPAIGN", "Campaign", true},
    {"btnFreePlay", "HOME_BTN_FREE_MODE", "Freeplay", false},
    {"btnEvents", "HOME_BTN_EVENTS", "Event", true},
    {"btnShop", "HOME_BTN_SHOP", "Shop", true},
    {"btnProfile", "HOME_BTN_PROFILE", "Profile", true},
    {"btnSettings", "HOME_BTN_SETTINGS", "Settings", false},
    {"btnDailyRewards", "DAILY_REWARDS", "DailyReward", true},
};

class HomeTest : public MenuFixture {
 protected:
  bool Interactable(const char* field) const { return Component<engine::Button>(field)->interactable; }
};

TEST_F(HomeTest, OnlineEveryButtonWhoseScreenExistsLeadsThere) {
  SetUpGame({.offline = false});
  for (const HomeButton& button : Buttons) {
    SCOPED_TRACE(button.field);
    // Home is opened afresh for each button, because the previous tap may have led to another
    // screen.
    Open("Home");
    EXPECT_FALSE(Shown("txtInfoOffline"));
    EXPECT_EQ(TextOf(button.field), Localized(button.labelKey));
    EXPECT_FALSE(TextOf(button.field).empty());
    // The registry decides what is expected: a registered screen needs an enabled button that
    // opens it, an unregistered one a disabled button that leaves Home in place.
    const bool exists = engine->screens().Has(button.screen);
    // A screen a later issue brings is not in this build: its button must not ask for it.
    EXPECT_EQ(Interactable(button.field), exists);
    Play(std::string("tap ") + button.field + "\nframes 1");
    EXPECT_EQ(engine->activeScene(), exists ? button.screen : "Home");
  }
}

TEST_F(HomeTest, OfflineLocksWhatNeedsTheBackendAndSaysSo) {
  SetUpGame({.offline = true});
  Open("Home");
  ASSERT_TRUE(Shown("txtInfoOffline"));
  EXPECT_EQ(TextOf("txtInfoOffline"), Localized("OFFLINE_MODE_WARNING"));
  for (const HomeButton& button : Buttons) {
    SCOPED_TRACE(button.field);
    if (!button.needsBackend) continue;
    EXPECT_FALSE(Interactable(button.field));
    // The tap is made although the button is disabled, to show that it has no effect. Home
    // therefore stays open for the whole loop and need not be opened again.
    Play(std::string("tap ") + button.field + "\nframes 1");
    EXPECT_EQ(engine->activeScene(), "Home");
  }
  // Checked after the locked buttons, since this tap leaves Home.
  ASSERT_TRUE(Interactable("btnFreePlay"));
  Play("tap btnFreePlay\nframes 1");
  EXPECT_EQ(engine->activeScene(), "Freeplay");
}

// Offline the options must still open: their toggle is the way back online.
TEST_F(HomeTest, OfflineTheSettingsStillOpen) {
  SetUpGame({.offline = true});
  Open("Home");
  ASSERT_TRUE(Interactable("btnSettings"));
  Play("tap btnSettings\nframes 1");
  EXPECT_EQ(engine->activeScene(), "Settings");
}

TEST_F(HomeTest, TheBackKeyRemovesHomesEntryButNeverLeavesIt) {
  SetUpGame({});
  // The tutorial board was played before the player first came home.
  context->gaia().layoutStack.push_back({"APCampaign", true});
  Open("Home");
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"APCampaign", "Home"}));

  Play("back\nframes 1");
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_EQ(StackNames(), std::vector<std::string>{"APCampaign"});

  Play("back\nframes 1");
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_EQ(StackNames(), std::vector<std::string>{"APCampaign"});
}

TEST_F(HomeTest, BackFromFreeModeReturnsHomeWhichStaysOnTheNextBack) {
  SetUpGame({.offline = true});
  Open("Home");
  Play("tap btnFreePlay\nframes 1");
  // Two entries are needed here, so that the first press has Freeplay to remove and Home to return
  // to.
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"Home", "Freeplay"}));

  Play("back\nframes 1");
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Home"});

  // Now Home is the only entry and is kept, unlike in the test above, where the tutorial board lay
  // below it.
  Play("back\nframes 1");
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Home"});
}

}  // namespace
}  // namespace pairly
