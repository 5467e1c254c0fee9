// The match board: slots, the 0.4 s turn-back, the clocks, win and loss by kind, seasonal
// rewards by elapsed minutes, the back key, and the board's layout.
#include <algorithm>

#include "Scripts/MatchFixture.h"
#include "Platform/Ads/BannerSlot.h"
#include "Scripts/SharedData.h"
#include "Vastion/Ads/AdsManager.h"

namespace pairly {
namespace {

using EnumsGame::GameType;
using EnumsGame::ResultMatch;
using testing::MatchFixture;

// Plays whole matches on the board through the fixture: StartMatch deals one, TapSlot and Play act
// for the player, and Advance and Frames move time. The tests then read the pictures shown, the
// pair count, the clock, the match's result and reward, and the popup that is open. A slot's index
// is also the index of its card in the dealt list, and PartnerOf and StrangerOf use such indexes
// to pick a matching or a different card, so the tests need not fix the order of the deal.
const std::string Back = "back_cards/back_card";

class APCampaignTest : public MatchFixture {
 protected:
  bool ResultOpen() { return Open(GameVariables::POPUP_RESULT); }
  bool PauseOpen() { return Open(GameVariables::POPUP_IGM); }
};

// ---- Slots ----------------------------------------------------------------------------------

TEST_F(APCampaignTest, TheDealFillsTheFirstSlotsFaceDownAndHidesTheRest) {
  struct Case {
    GameType type;
    int pairs;
    int slots;
  };
  // 20 pairs fill all 40 slots and 50 fill all 100, while 5 and 7 leave slots over that must be
  // hidden.
  const Case cases[] = {{GameType::FREE_MODE_GAME, 5, 40},
                        {GameType::FREE_MODE_GAME, 20, 40},
                        {GameType::CAMPAIGN_GAME, 7, 40},
                        {GameType::EVENT_GAME_SEASONAL, 50, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pairs) + " pairs");
    StartMatch(c.type, MissionOf(c.pairs, 2.0f));
    const bool seasonal = c.type == GameType::EVENT_GAME_SEASONAL;
    // The kind of game alone picks the panel: the seasonal one has 100 slots, the ordinary one 40.
    EXPECT_EQ(Board().panelCards->activeSelf(), !seasonal);
    EXPECT_EQ(Board().panelCardsSeasonal->activeSelf(), seasonal);
    ASSERT_EQ(Slots().size(), static_cast<std::size_t>(c.slots));
    for (int i = 0; i < c.slots; ++i) {
      const Card& slot = *Slots()[static_cast<std::size_t>(i)];
      // Two cards to a pair: 5 pairs use slots 0 to 9, and 10 to 39 stay inactive.
      EXPECT_EQ(slot.element()->activeSelf(), i < 2 * c.pairs) << i;
      if (i >= 2 * c.pairs) continue;
      EXPECT_EQ(Shown(i), Back) << i;
      // Slots keep the order of the dealt list; the tests below rely on this when they look up a
      // slot's front picture by its index.
      EXPECT_EQ(slot.nameCard, Match().GetCardsObject()[static_cast<std::size_t>(i)].nameCard);
    }
  }
}

TEST_F(APCampaignTest, TheBackgroundIsThePlayersChoice) {
  context->save().playerData.SetBackgroundAP(EnumsGame::BackgroundAPImage::BG_WOOD);
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
  EXPECT_EQ(Board().background->path, "backgrounds/bg_ap_wood");
}

// ---- Turning cards --------------------------------------------------------------------------

TEST_F(APCampaignTest, TwoCardsThatDoNotPairTurnBackAfterFourTenthsOfASecond) {
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(10));
  const int first = 0;
  const int second = StrangerOf(first);
  // The partner of the first card, so a touch wrongly let through during the wait could even
  // complete a pair, not just turn a third card.
  const int third = PartnerOf(first);
  TapSlot(first);
  TapSlot(second);
  EXPECT_EQ(Shown(first), Match().GetCardsObject()[first].frontCard);
  EXPECT_NE(Shown(second), Back);
  Advance(0.3);
  TapSlot(third);  // during the wait: ignored
  EXPECT_EQ(Shown(third), Back);
  EXPECT_NE(Shown(first), Back);
  // 0.3 and 0.12 make 0.42 s, just past the turn-back at 0.4 s.
  Advance(0.12);
  EXPECT_EQ(Shown(first), Back);
  EXPECT_EQ(Shown(second), Back);
  EXPECT_EQ(Board().SumPairing(), 0);
  TapSlot(third);  // touches count again
  EXPECT_NE(Shown(third), Back);
}

TEST_F(APCampaignTest, TheSameCardTouchedTwiceIsNoPair) {
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
  TapSlot(3);
  TapSlot(3);
  // The second touch ends the turn although only one card was involved, so the board is locked
  // until the turn-back, as after any mismatch.
  EXPECT_FALSE(Board().CanFlip());
  Advance(0.45);
  EXPECT_EQ(Shown(3), Back);
  EXPECT_EQ(Board().SumPairing(), 0);
  EXPECT_TRUE(Board().CanFlip());
}

TEST_F(APCampaignTest, APairStaysFaceUpAndCountsOnce) {
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
  const int partner = PartnerOf(2);
  TapSlot(2);
  TapSlot(partner);
  EXPECT_EQ(Board().SumPairing(), 1);
  Advance(0.5);
  EXPECT_EQ(Shown(2), Match().GetCardsObject()[2].frontCard);
  EXPECT_EQ(Shown(partner), Shown(2));
  // Touches on a found pair are ignored: they neither count nor turn another card back.
  TapSlot(2);
  TapSlot(partner);
  // A different card turned alone must simply open a new turn. Had either touch on the found pair
  // been taken as the first card, this one would be the second and CanFlip would be false.
  const int other = StrangerOf(2);
  TapSlot(other);
  EXPECT_NE(Shown(other), Back);
  EXPECT_TRUE(Board().CanFlip());
  EXPECT_EQ(Board().SumPairing(), 1);
}

// ---- Win and loss ---------------------------------------------------------------------------

TEST_F(APCampaignTest, FindingTheLastPairWinsByTheRulesOfEachKind) {
  struct Case {
    GameType type;
    int pairs;
    int presetReward;
    ResultMatch outcome;
    int reward;
  };
  // Free mode shows the win panel but leaves the result at NONE and pays nothing. The campaign
  // works out its reward at the win, 0 becoming 60 here, while the EVENT_GAME_TLE match pays the
  // 500 that was set before it began.
  const Case cases[] = {{GameType::FREE_MODE_GAME, 5, 0, ResultMatch::NONE, 0},
                        {GameType::CAMPAIGN_GAME, 6, 0, ResultMatch::WIN, 60},
                        {GameType::EVENT_GAME_TLE, 8, 500, ResultMatch::WIN, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Set before the match starts, so the check also covers that starting and winning a
    // EVENT_GAME_TLE match keep the amount.
    Match().rewards = c.presetReward;
    StartMatch(c.type, MissionOf(c.pairs, 5.0f));
    FindAllPairs();
    EXPECT_EQ(Board().SumPairing(), c.pairs);
    EXPECT_TRUE(ResultOpen());
    EXPECT_TRUE(Visible("popupResult/objWin"));
    EXPECT_EQ(Match().resultMatchCampaign, c.outcome);
    EXPECT_EQ(Match().rewards, c.reward);
    // Closes the result, so the next kind starts without a popup left from this one.
    Play("tap btnOKWin");
  }
}

TEST_F(APCampaignTest, NoWinBeforeTheLastPair) {
  StartMatch(GameType::CAMPAIGN_GAME, MissionOf(3, 5.0f));
  TapSlot(0);
  TapSlot(PartnerOf(0));
  // Leaves time for a late result to appear: one pair of three must not end the match, even after
  // a wait.
  Advance(2);
  EXPECT_FALSE(ResultOpen());
  EXPECT_EQ(Match().resultMatchCampaign, ResultMatch::NONE);
}

TEST_F(APCampaignTest, TheCampaignClockCountsDownFromTheMissionsTime) {
  // The time is written as minutes, point, seconds in tens: 1.3 means 1 minute 30 seconds, not 1.3
  // minutes, which would be 78 seconds.
  StartMatch(GameType::CAMPAIGN_GAME, MissionOf(5, 1.3f));
  EXPECT_TRUE(Visible("txtTimer"));
  // The board has shown for one frame: 1.3 is 90 seconds, less that frame.
  EXPECT_NEAR(Board().TimeCount(), 90.0f - 1.0f / 60.0f, 1e-4f);
  // Parts of a second are dropped, not rounded: just under 90 s shows 01 : 29. After 29 s more
  // about 60.98 s are left, shown as 01 : 00, and after another 1.5 s about 59.48 s, shown as 00 :
  // 59.
  EXPECT_EQ(Board().txtTimer->text, "01 : 29");
  Advance(29);
  EXPECT_EQ(Board().txtTimer->text, "01 : 00");
  Advance(1.5);
  EXPECT_EQ(Board().txtTimer->text, "00 : 59");
}

TEST_F(APCampaignTest, ThePauseMenuAndTheConfirmationStopTheClock) {
  StartMatch(GameType::CAMPAIGN_GAME, MissionOf(5, 1.3f));
  Play("tap btnPause");
  ASSERT_TRUE(PauseOpen());
  const float before = Board().TimeCount();
  Advance(20);
  EXPECT_FLOAT_EQ(Board().TimeCount(), before);
  // Exit swaps the pause menu for the confirmation as the current popup; the clock must stay
  // stopped across that change too, so the same reading is compared again.
  Play("tap btnExit");
  ASSERT_TRUE(Open(GameVariables::POPUP_CONFIRMATION));
  Advance(20);
  EXPECT_FLOAT_EQ(Board().TimeCount(), before);
  Play("tap btnNoExit\ntap btnResume");
  Advance(1);
  // Only a lower bound of 0.9 s is asked for after a second of play, which leaves room for the
  // frames around the taps.
  EXPECT_LT(Board().TimeCount(), before - 0.9f);
}

TEST_F(APCampaignTest, TheClockReachingZeroLosesOnce) {
  // 0.5 means 50 seconds: after 49 s the clock is still running, and after 50.1 s it has run out.
  StartMatch(GameType::CAMPAIGN_GAME, MissionOf(5, 0.5f));
  Advance(49);
  EXPECT_FALSE(ResultOpen());
  Advance(1.1);
  ASSERT_TRUE(ResultOpen());
  // Opening a popup makes a click, so a count that stays the same over the next 5 s shows that the
  // result was opened once and not again in later frames.
  const int clicks = Clicks();
  EXPECT_EQ(Match().resultMatchCampaign, ResultMatch::LOSE);
  EXPECT_TRUE(Visible("popupResult/objLose"));
  EXPECT_FALSE(Visible("popupResult/objWin"));
  EXPECT_EQ(Board().txtTimer->text, "00 : 00");
  Advance(5);
  EXPECT_EQ(Clicks(), clicks);  // not opened again frame after frame
  EXPECT_TRUE(ResultOpen());
}

TEST_F(APCampaignTest, TheLastPairFoundAsTheClockRunsOutIsALoss) {
  // 0.1 means 10 seconds, and with a single pair the second touch is also the last of the match.
  StartMatch(GameType::CAMPAIGN_GAME, MissionOf(1, 0.1f));
  TapSlot(0);
  const float frame = 1.0f / 60.0f;
  while (Board().TimeCount() > frame) Frames(1);
  // The loop stops with one frame or less on the clock. This makes sure that it has not run out
  // already, so that the touch and the end of the time meet.
  ASSERT_GT(Board().TimeCount(), 0.0f);
  TapSlot(1);
  // The pair is still counted, one of one, yet the clock decides the result.
  EXPECT_EQ(Board().SumPairing(), 1);
  EXPECT_EQ(Match().resultMatchCampaign, ResultMatch::LOSE);
  EXPECT_TRUE(Visible("popupResult/objLose"));
}

TEST_F(APCampaignTest, AGoldRushHasNoClock) {
  StartMatch(GameType::EVENT_GAME_TLE, MissionOf(5, 1.0f));
  EXPECT_FALSE(Visible("txtTimer"));
  Advance(3);
  EXPECT_FALSE(ResultOpen());
}

// Free mode has no limit, but shows the time played (the pause menu stops it) and the attempts.
TEST_F(APCampaignTest, FreeModeCountsTheTimePlayedAndTheAttemptsWhilePlaying) {
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
  EXPECT_EQ(TextOf("txtTimer"), "00 : 00");
  EXPECT_EQ(TextOf("txtMoves"), "Attempts: 0");
  Advance(65.2);
  EXPECT_EQ(TextOf("txtTimer"), "01 : 05");
  TapSlot(0);
  TapSlot(StrangerOf(0));
  Advance(0.5);
  EXPECT_EQ(TextOf("txtMoves"), "Attempts: 1");
  Play("tap btnPause");
  Advance(30);
  Play("tap btnResume\nframes 1");
  EXPECT_EQ(TextOf("txtTimer"), "01 : 05");
  EXPECT_FALSE(ResultOpen());
}

TEST_F(APCampaignTest, ASeasonalWinPaysByTheWholeMinutesOnTheClock) {
  struct Case {
    double seconds;
    int reward;
  };
  const Case cases[] = {{30, 100}, {179, 100}, {239, 70}, {241, 50}, {299, 50}, {301, 20}, {720, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // A short seasonal board, as the cheats menu deals.
    StartMatch(GameType::EVENT_GAME_SEASONAL, MissionOf(0), 1);
    EXPECT_EQ(Board().txtTimer->text, "00 : 00");
    Advance(c.seconds);
    FindAllPairs();
    ASSERT_TRUE(ResultOpen());
    EXPECT_EQ(Match().rewards, c.reward);
    EXPECT_EQ(Match().resultMatchCampaign, ResultMatch::WIN);
    // Paid in gold, and counted as as many trophies.
    EXPECT_TRUE(Visible("popupResult/objWin/imgTrophy"));
    EXPECT_TRUE(Visible("popupResult/objWin/imgGold"));
    EXPECT_EQ(TextOf("popupResult/objWin/txtValue"), std::to_string(c.reward));
    EXPECT_EQ(TextOf("popupResult/objWin/txtValueTrophy"), std::to_string(c.reward));
    Play("tap btnOKWin");
  }
}

TEST_F(APCampaignTest, TheSeasonalClockCountsUpAndShowsMinutes) {
  StartMatch(GameType::EVENT_GAME_SEASONAL, MissionOf(0));
  // 75.5 s is 1 minute and 15.5 seconds; the half is dropped, and it keeps the reading well away
  // from a change of second.
  Advance(75.5);
  EXPECT_EQ(Board().txtTimer->text, "01 : 15");
}

// ---- The tutorial ---------------------------------------------------------------------------

TEST_F(APCampaignTest, TheTutorialExplainsItselfAndItsWinIsKeptOnTheDevice) {
  StartMatch(GameType::TUTORIAL_GAME, Mission());
  EXPECT_TRUE(Open(GameVariables::POPUP_TUTORIAL));
  EXPECT_FALSE(Visible("btnPause"));
  EXPECT_FALSE(Visible("txtTimer"));
  EXPECT_FALSE(driver->RunLine("tap cards[0]").ok);  // under the tutorial popup
  Play("tap popupTutorial/btnPlay");
  EXPECT_FALSE(Open(GameVariables::POPUP_TUTORIAL));
  EXPECT_EQ(PartnerOf(0), 3);
  EXPECT_EQ(PartnerOf(1), 2);
  FindAllPairs();
  ASSERT_TRUE(ResultOpen());
  EXPECT_EQ(Match().resultMatchCampaign, ResultMatch::WIN);
  EXPECT_EQ(Match().rewards, 200);
  EXPECT_TRUE(Visible("popupResult/objWin/imgGold"));

  vastion::Hestia& hestia = context->hestia();
  hestia.Init();
  ASSERT_EQ(hestia.LoadDataPlayer(), vastion::Hestia::LoadResult::Loaded);
  EXPECT_TRUE(hestia.dataPlayer.TutorialComplete());
}

// ---- The back key ---------------------------------------------------------------------------

// The board is reached from the loading screen (navigation still on "Loading") or, for the
// tutorial, from first loading (navigation on no screen, the board alone on the stack).
TEST_F(APCampaignTest, BackOnTheBoardOpensThePauseMenuOnceAndDoesNotNavigate) {
  struct Case {
    GameType type;
    std::string currentLayout;
    std::vector<std::string> below;
  };
  const Case cases[] = {{GameType::FREE_MODE_GAME, "Loading", {"Home", "Freeplay"}},
                        {GameType::CAMPAIGN_GAME, "Loading", {"Home", "Campaign"}},
                        {GameType::TUTORIAL_GAME, "", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    gaia->Init();
    gaia->SetLayoutsException({"FirstLoading", "Loading", "APCampaign"});
    for (const auto& name : c.below) gaia->layoutStack.push_back({name, true});
    StartMatch(c.type, MissionOf(5, 2.0f));
    // Set after the match has started, so that the state wanted for the back key is the last one
    // written.
    gaia->currentLayout = c.currentLayout;
    if (c.type == GameType::TUTORIAL_GAME) Play("tap popupTutorial/btnPlay");
    // A copy, as the live stack could change under the back key. It is taken, like the click
    // count, after the tutorial popup is closed, so that closing it does not count.
    const auto stack = gaia->layoutStack;
    const int clicks = Clicks();

    Play("back\nframes 2");
    EXPECT_TRUE(PauseOpen());
    EXPECT_TRUE(Visible("popupPause"));
    EXPECT_EQ(Clicks(), clicks + 1);  // opened once
    EXPECT_EQ(engine->activeScene(), "APCampaign");
    // Changing screens would pass through the loading scene, so no load of it means that back did
    // not navigate.
    EXPECT_EQ(loads["Loading"], 0);
    ASSERT_EQ(gaia->layoutStack.size(), stack.size());
    for (std::size_t i = 0; i < stack.size(); ++i) EXPECT_EQ(gaia->layoutStack[i].nameLayout, stack[i].nameLayout);
    Play("tap btnResume");
  }
}

// Back closes the popup on top where it may close, and opens the pause menu only over a
// match still going on: never over the result of a finished one.
// Back closes the popup on top and resumes the match; on a finished match's result it never
// pauses the board again but leaves as the result's OK does.
TEST_F(APCampaignTest, BackClosesTheTopPopupAndLeavesAFinishedMatchAsOkDoes) {
  struct Case {
    const char* name;
    GameType type;
    float time;
    std::string before;  // commands that bring the board to the state backed out of
    bool leaves;  // the board is left through the loading screen, as OK leaves it
  };
  const Case cases[] = {
      {"pause menu", GameType::FREE_MODE_GAME, 0, "tap btnPause", false},
      {"pause menu opened by back", GameType::FREE_MODE_GAME, 0, "back\nframes 1", false},
      {"confirmation", GameType::CAMPAIGN_GAME, 2.0f, "tap btnPause\ntap btnExit", false},
      {"tutorial", GameType::TUTORIAL_GAME, 0, "", false},
      {"won match", GameType::FREE_MODE_GAME, 0, "win", true},
      {"lost match", GameType::CAMPAIGN_GAME, 0.1f, "advance 11", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartMatch(c.type, MissionOf(5, c.time));
    if (c.before == "win") {
      FindAllPairs();
    } else if (!c.before.empty()) {
      Play(c.before);
    }
    ASSERT_TRUE(gaia->IsAnyPopupOpen());
    const int pairs = Board().SumPairing();
    const int loadsBefore = loads["Loading"];

    Play("back\nframes 2");
    EXPECT_FALSE(gaia->IsAnyPopupOpen());
    EXPECT_FALSE(Visible("popupPause"));
    EXPECT_EQ(loads["Loading"], loadsBefore + (c.leaves ? 1 : 0));
    if (c.leaves) {
      EXPECT_EQ(context->shared().loadingType, EnumsGame::LoadingType::LOADING_BACK_TO_MENU);
      EXPECT_FALSE(context->shared().matchAfterResult);
      continue;
    }
    EXPECT_EQ(engine->activeScene(), "APCampaign");
    TapSlot(0);
    EXPECT_NE(Shown(0), Back);
    EXPECT_EQ(Board().SumPairing(), pairs);
  }
}

TEST_F(APCampaignTest, BackUnderTheErrorPopupOpensNothing) {
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
  auto error = std::make_unique<engine::Element>("popupError");
  // Taken before the move: the world owns the element from then on, and this reference still
  // reaches it there.
  engine::Element& shown = *error;
  engine->world().AttachRoot(std::move(error));
  gaia->popupError = &shown;
  Play("back\nframes 2");
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
  EXPECT_FALSE(Visible("popupPause"));
  // gaia holds only a plain pointer to the element, so it is cleared before the world that owns
  // the element goes away.
  gaia->popupError = nullptr;
}

// ---- Adverts --------------------------------------------------------------------------------

// Records the banner requests the board makes.
class BannerRecorder : public vastion::IBaseAds {
 public:
  // Points to the test's own list, because AdsManager takes ownership of the recorder. It must
  // stay declared above the constructor, whose parameter type is taken from it.
  std::vector<std::pair<vastion::Enums::AdsBannerSize, vastion::Enums::AdsBannerPosition>>* banners;
  explicit BannerRecorder(decltype(banners) out) : banners(out) {}
  void InitAds() override {}
  void OnAdsPause() override {}
  void OnAdsResume() override {}
  void ShowBannerAds(vastion::Enums::AdsBannerSize size, vastion::Enums::AdsBannerPosition position) override {
    banners->emplace_back(size, position);
  }
  void CloseBannerAds() override {}
  void PlayRewardedAds() override {}
  void LoadRewardedAds() override {}
  bool IsRewardedAdsAvailable() const override { return false; }
  bool IsAdsPlaying() const override { return false; }
  void LoadInterstitialAds() override {}
  void ShowInterstitialAds() override {}
  bool IsInterstitialReady() const override { return false; }
  bool IsUserFinishedWatchedAds() const override { return false; }
  void SetAsFinishWatch(bool) override {}
  int GetAdsCappingCount() const override { return 0; }
  void SetAdsOrientation(vastion::Enums::AdsOrientation) override {}
  void SetCallbackAfterWatchAds(std::function<void()>) override {}
};

TEST_F(APCampaignTest, ABannerShowsAtTheTopOnlineAndNoneIsAskedForOffline) {
  std::vector<std::pair<vastion::Enums::AdsBannerSize, vastion::Enums::AdsBannerPosition>> banners;
  context->ads().objectAds = std::make_unique<BannerRecorder>(&banners);
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
  EXPECT_TRUE(banners.empty());
  context->hestia().dataSettings.SetOfflineMode(false);
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].first, vastion::Enums::AdsBannerSize::DEFAULT_SIZE);
  EXPECT_EQ(banners[0].second, vastion::Enums::AdsBannerPosition::TOP_CENTER);
}

// ---- Layout ---------------------------------------------------------------------------------

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  // The comparisons are strict, so rectangles that only touch do not overlap: one ending at x = 96
  // and another starting at 96 give 96 < 96, which is false.
  return a.xMin < b.xMax() && b.xMin < a.xMax() && a.yMin < b.yMax() && b.yMin < a.yMax();
}

TEST_F(APCampaignTest, TheCardsOfEachBoardFitBesideTheHudWithoutOverlapAndLargeEnoughToTap) {
  for (const GameType type : {GameType::FREE_MODE_GAME, GameType::EVENT_GAME_SEASONAL}) {
    StartMatch(type, MissionOf(type == GameType::FREE_MODE_GAME ? 20 : 50, 1.0f));
    const std::vector<engine::Rect> hud{Board().txtTimer->element()->WorldRect(), Board().txtMoves->element()->WorldRect(),
                                        Board().btnPause->element()->WorldRect()};
    // The banner the board shows at the top hides none of the clock, the attempts or pause.
    const platform::ads::BannerSlot banner{platform::ads::BannerSizes::Standard, platform::ads::BannerAnchor::Top};
    const engine::Vec2 centre = platform::ads::BannerCentre(banner);
    const engine::Rect strip{centre.x - banner.size.x / 2, centre.y - banner.size.y / 2, banner.size.x, banner.size.y};
    for (const auto& part : hud) EXPECT_FALSE(Overlap(part, strip));
    // A hundred cards of the card's own shape fit the table at 65 x 81 at the most.
    const float smallest = type == GameType::FREE_MODE_GAME ? 96 : 64;
    for (std::size_t i = 0; i < Slots().size(); ++i) {
      const engine::Rect slot = Slots()[i]->element()->WorldRect();
      EXPECT_GE(slot.width, smallest) << i;
      EXPECT_GE(slot.height, smallest) << i;
      for (const auto& part : hud) EXPECT_FALSE(Overlap(slot, part)) << i;
      for (std::size_t j = i + 1; j < Slots().size(); ++j) {
        EXPECT_FALSE(Overlap(slot, Slots()[j]->element()->WorldRect())) << i << " and " << j;
      }
    }
  }
}

}  // namespace
}  // namespace pairly
