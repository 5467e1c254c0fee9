// The popups around a match: start, pause menu, confirmation (also with a question of the
// caller's), result, tutorial and not enough currency.
#include "Engine/Layout/LayoutLoader.h"
#include "Scripts/MatchFixture.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/Popups/PopupNEC.h"
#include "Scripts/Popups/PopupStart.h"
#include "Scripts/SharedData.h"
#include "Vastion/Ads/AdsManager.h"

namespace pairly {
namespace {

using EnumsGame::GameType;
using EnumsGame::LoadingType;
using testing::MatchFixture;
using vastion::Enums::Currencies;

// A menu screen holding the start, not-enough-currency and confirmation popups, as the
// campaign screen and the reward choice screen do; it has no pause menu.
class HostScreen : public vastion::LayoutBase {
 public:
  void Start() override {
    AddSceneStack(true);
    auto& gaia = Framework().gaia();
    gaia.AddPopup(std::string(GameVariables::POPUP_START_MISSION), element()->Find("popupStart")->GetComponent<PopupStart>());
    gaia.AddPopup(std::string(GameVariables::POPUP_NEC), element()->Find("popupNEC")->GetComponent<PopupNEC>());
    gaia.AddPopup(std::string(GameVariables::POPUP_CONFIRMATION),
                  element()->Find("popupConfirmation")->GetComponent<PopupConfirmation>());
  }
};

// What the start popup asks of the ad network.
class InterstitialRecorder : public vastion::IBaseAds {
 public:
  // Stays false unless a test sets it, so a recorder left as it is takes the path without an
  // advert.
  bool ready = false;
  // ShowInterstitialAds just counts. It does not call afterWatch, so an advert stays on screen
  // until the test ends it.
  int shown = 0;
  int loaded = 0;
  // Holds the callback given last and is empty until one is given. Calling it stands for the
  // player closing the advert.
  std::function<void()> afterWatch;
  void InitAds() override {}
  void OnAdsPause() override {}
  void OnAdsResume() override {}
  void ShowBannerAds(vastion::Enums::AdsBannerSize, vastion::Enums::AdsBannerPosition) override {}
  void CloseBannerAds() override {}
  void PlayRewardedAds() override {}
  void LoadRewardedAds() override {}
  bool IsRewardedAdsAvailable() const override { return false; }
  bool IsAdsPlaying() const override { return false; }
  void LoadInterstitialAds() override { ++loaded; }
  void ShowInterstitialAds() override { ++shown; }
  bool IsInterstitialReady() const override { return ready; }
  bool IsUserFinishedWatchedAds() const override { return false; }
  void SetAsFinishWatch(bool) override {}
  int GetAdsCappingCount() const override { return 0; }
  void SetAdsOrientation(vastion::Enums::AdsOrientation) override {}
  void SetCallbackAfterWatchAds(std::function<void()> cb) override { afterWatch = std::move(cb); }
};

class MatchPopupsTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    engine->screens().Register("PopupHost", [this] {
      auto root = std::make_unique<engine::Element>("PopupHost");
      root->size = {1280, 720};
      for (const char* prefab : {"PopupStart", "PopupNEC", "PopupConfirmation"}) {
        root->AdoptChild(engine::LayoutLoader::LoadPrefab(prefab));
      }
      root->AddComponent<HostScreen>().BindContext(*context);  // before it wakes
      return root;
    });
  }
  void ShowHost() {
    gaia->GoToScene("PopupHost");
    Frames(2);
  }
  PopupStart& Start() { return *engine->world().FindComponent<PopupStart>(); }
  PopupNEC& Nec() { return *engine->world().FindComponent<PopupNEC>(); }
  PopupConfirmation& Confirmation() { return *engine->world().FindComponent<PopupConfirmation>(); }
  void OpenStart(const Mission& mission) {
    Start().SetMission(mission, Nec().element());
    gaia->OpenPopup(std::string(GameVariables::POPUP_START_MISSION));
  }
  InterstitialRecorder& UseAds() {
    auto ads = std::make_unique<InterstitialRecorder>();
    InterstitialRecorder& ref = *ads;
    context->ads().objectAds = std::move(ads);
    return ref;
  }
  static Mission Numbered(int id, int pairs, float time) {
    Mission mission = MissionOf(pairs, time);
    mission.SetMissionID(id);
    return mission;
  }
};

// ---- Start popup ----------------------------------------------------------------------------

TEST_F(MatchPopupsTest, TheStartPopupShowsTheMissionsPairsAndTimeInSeconds) {
  ShowHost();
  struct Case {
    float time;
    const char* shown;
  };
  // The mission's time reads as minutes, then seconds in the decimals: 1.3 is 1 minute 30, so 90
  // s, and 0.5 is 50 s, not half a minute.
  for (const Case& c : {Case{1.3f, "Time: 90 s"}, Case{2.0f, "Time: 120 s"}, Case{0.5f, "Time: 50 s"}}) {
    OpenStart(Numbered(4, 6, c.time));
    EXPECT_EQ(TextOf("popupStart/txtTime"), c.shown);
    EXPECT_EQ(TextOf("popupStart/txtPair"), "Pairs: 6");
    // The next case uses the same popup object, so its texts have to replace the ones shown here.
    Play("tap popupStart/btnClose");
    EXPECT_FALSE(Visible("popupStart"));
  }
  EXPECT_EQ(TextOf("popupStart/btnPlay"), "Play");
  EXPECT_EQ(TextOf("popupStart/txtInfo"), "Find all the pairs before time runs out!");
}

TEST_F(MatchPopupsTest, WithoutEnergyPlayShowsTheMissingEnergyInstead) {
  ShowHost();
  context->store().playerEnergies = 0;
  Match().gameType = GameType::FREE_MODE_GAME;
  OpenStart(Numbered(1, 2, 1.0f));
  Play("tap popupStart/btnPlay\nframes 2");
  EXPECT_FALSE(Visible("popupStart"));
  EXPECT_TRUE(Open(GameVariables::POPUP_NEC));
  EXPECT_EQ(TextOf("popupNEC/txtValueMiss"), "1");
  EXPECT_TRUE(Visible("popupNEC/imgEG"));
  EXPECT_FALSE(Visible("popupNEC/imgGD"));
  EXPECT_TRUE(Visible("popupNEC/btnShop"));
  EXPECT_EQ(Match().gameType, GameType::FREE_MODE_GAME);
  EXPECT_EQ(engine->activeScene(), "PopupHost");
  EXPECT_EQ(loads["Loading"], 0);
}

TEST_F(MatchPopupsTest, PlayStartsTheMissionLastGivenOnce) {
  ShowHost();
  context->store().playerEnergies = 3;
  OpenStart(Numbered(1, 2, 1.0f));
  Play("tap popupStart/btnClose");
  const Mission second = Numbered(2, 4, 1.3f);
  OpenStart(second);
  Play("tap popupStart/btnPlay\nwait-screen APCampaign");
  EXPECT_EQ(Match().gameType, GameType::CAMPAIGN_GAME);
  EXPECT_EQ(Match().selectedMission, second);
  EXPECT_EQ(context->shared().loadingType, LoadingType::LOADING_TO_ACTION_PHASE);
  EXPECT_EQ(loads["Loading"], 1);
  EXPECT_EQ(Match().GetCardsObject().size(), 8u);  // the loading screen dealt the second mission
}

TEST_F(MatchPopupsTest, AReadyInterstitialPlaysFirstAndTheMatchStartsWhenItCloses) {
  ShowHost();
  context->store().playerEnergies = 1;
  InterstitialRecorder& ads = UseAds();
  ads.ready = true;
  OpenStart(Numbered(1, 2, 1.0f));
  Play("tap popupStart/btnPlay\nframes 2");
  EXPECT_EQ(ads.shown, 1);
  EXPECT_EQ(loads["Loading"], 0);
  ASSERT_TRUE(ads.afterWatch);
  ads.afterWatch();  // the advert closes
  Frames(2);
  EXPECT_EQ(ads.loaded, 1);  // the next one is loaded
  EXPECT_EQ(loads["Loading"], 1);
}

TEST_F(MatchPopupsTest, AnAdvertClosingAfterItsScreenIsGoneStartsNothing) {
  ShowHost();
  context->store().playerEnergies = 1;
  InterstitialRecorder& ads = UseAds();
  ads.ready = true;
  OpenStart(Numbered(1, 2, 1.0f));
  Play("tap popupStart/btnPlay");
  gaia->GoToScene("Home");
  Frames(2);
  ads.afterWatch();
  Frames(2);
  EXPECT_EQ(loads["Loading"], 0);
  EXPECT_EQ(engine->activeScene(), "Home");
}

TEST_F(MatchPopupsTest, NoInterstitialReadyStartsTheMatchAtOnce) {
  ShowHost();
  context->store().playerEnergies = 1;
  InterstitialRecorder& ads = UseAds();
  OpenStart(Numbered(1, 2, 1.0f));
  Play("tap popupStart/btnPlay\nframes 2");
  EXPECT_EQ(ads.shown, 0);
  EXPECT_EQ(ads.loaded, 1);
  EXPECT_EQ(loads["Loading"], 1);
}

// ---- Not enough currency --------------------------------------------------------------------

TEST_F(MatchPopupsTest, NotEnoughCurrencyShowsItsIconAndTheShopOnlyForWhatTheShopSells) {
  ShowHost();
  struct Case {
    Currencies currency;
    const char* icon;
    bool shop;
  };
  const Case cases[] = {{Currencies::FC, "imgFC", false},
                        {Currencies::GD, "imgGD", true},
                        {Currencies::FB, "imgFB", false},
                        {Currencies::EG, "imgEG", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    // ShowNEC fills in the amount and the currency but does not open the popup; the line after it
    // does.
    Nec().ShowNEC(35, c.currency);
    gaia->OpenPopup(std::string(GameVariables::POPUP_NEC));
    // The four cases share one popup, so the icons that should be hidden are checked too: one left
    // on from the case before would fail here.
    for (const char* icon : {"imgGD", "imgEG", "imgFC", "imgFB"}) {
      // Both sides are compared as text. Two const char* would compare addresses.
      EXPECT_EQ(Visible(std::string("popupNEC/") + icon), std::string(icon) == c.icon) << icon;
    }
    EXPECT_EQ(Visible("popupNEC/btnShop"), c.shop);
    EXPECT_EQ(TextOf("popupNEC/txtValueMiss"), "35");
    EXPECT_EQ(TextOf("popupNEC/txtMissInfo"), "Not enough! You still need:");
    Play("tap popupNEC/btnClose");
    EXPECT_FALSE(Visible("popupNEC"));
  }
}

TEST_F(MatchPopupsTest, TheShopButtonClosesThePopupAndOpensTheShop) {
  // Checked first, so that a shop screen that is not registered fails here and not as a button
  // that leads nowhere.
  ASSERT_TRUE(engine->screens().Has("Shop"));
  for (const Currencies currency : {Currencies::GD, Currencies::EG}) {
    // The shop button leaves the host screen, so the second currency needs it opened again.
    ShowHost();
    Nec().ShowNEC(2, currency);
    gaia->OpenPopup(std::string(GameVariables::POPUP_NEC));
    EXPECT_EQ(TextOf("popupNEC/btnShop"), "Go to shop");
    ASSERT_TRUE(Visible("popupNEC/btnShop"));
    EXPECT_TRUE(Nec().btnShop->interactable);
    Play("tap popupNEC/btnShop\nframes 2");
    EXPECT_EQ(engine->activeScene(), "Shop");
    EXPECT_FALSE(gaia->IsAnyPopupOpen());
  }
}

// ---- Pause menu and exit confirmation --------------------------------------------------------

TEST_F(MatchPopupsTest, ThePauseMenuShowsTheStoredVolumesAndStoresWhatTheSlidersSet) {
  context->hestia().dataSettings.SetVolumeMusic(0.25f);
  context->hestia().dataSettings.SetVolumeSFX(0.75f);
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
  Play("tap btnPause");
  EXPECT_EQ(TextOf("popupPause/btnResume"), "Resume");
  EXPECT_EQ(TextOf("popupPause/txtMusic"), "Music");
  EXPECT_FLOAT_EQ(Board().popupPause->sliderVolMusic->value(), 0.25f);
  EXPECT_FLOAT_EQ(Board().popupPause->sliderVolSfx->value(), 0.75f);

  Play("slide sliderVolMusic 0.3\nslide sliderVolSfx 0.6");
  EXPECT_FLOAT_EQ(context->calliope().soundMusic->volume(), 0.3f);  // heard at once
  EXPECT_FLOAT_EQ(context->calliope().soundSFX->volume(), 0.6f);

  StartEngine();  // the next run of the game on this device
  vastion::Hestia& hestia = context->hestia();
  hestia.Init();
  ASSERT_EQ(hestia.LoadDataSetting(), vastion::Hestia::LoadResult::Loaded);
  EXPECT_FLOAT_EQ(hestia.dataSettings.VolumeMusic(), 0.3f);
  EXPECT_FLOAT_EQ(hestia.dataSettings.VolumeSFX(), 0.6f);
}

TEST_F(MatchPopupsTest, QuitAsksFirstAndNoGoesBackToThePauseMenu) {
  StartMatch(GameType::CAMPAIGN_GAME, MissionOf(5, 1.0f));
  Play("tap btnPause\ntap btnExit");
  // The question takes the pause menu's place instead of lying over it, and No swaps them back.
  EXPECT_TRUE(Open(GameVariables::POPUP_CONFIRMATION));
  EXPECT_FALSE(Visible("popupPause"));
  EXPECT_EQ(TextOf("popupConfirmation/txtConfirmation"), "Quit this match? You won't get a reward for it.");
  EXPECT_EQ(TextOf("btnYesExit"), "Yes");
  Play("tap btnNoExit");
  EXPECT_TRUE(Open(GameVariables::POPUP_IGM));
  EXPECT_FALSE(Visible("popupConfirmation"));
  EXPECT_EQ(loads["Loading"], 0);
}

TEST_F(MatchPopupsTest, YesAbandonsTheMatchThroughTheLoadingScreen) {
  StartMatch(GameType::CAMPAIGN_GAME, MissionOf(5, 1.0f));
  Play("tap btnPause\ntap btnExit\ntap btnYesExit\nframes 2");
  EXPECT_EQ(context->shared().loadingType, LoadingType::LOADING_BACK_TO_MENU);
  EXPECT_EQ(engine->activeScene(), "Loading");
  EXPECT_EQ(loads["Loading"], 1);
  EXPECT_EQ(Match().resultMatchCampaign, EnumsGame::ResultMatch::NONE);
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
}

TEST_F(MatchPopupsTest, AfterAnAbandonedMatchTheNextBoardStartsWithItsClockRunning) {
  StartMatch(GameType::CAMPAIGN_GAME, MissionOf(5, 1.0f));
  Play("tap btnPause\ntap btnExit\ntap btnYesExit\nframes 2");
  StartMatch(GameType::CAMPAIGN_GAME, MissionOf(5, 1.0f));
  // Compared with the value a second later. A clock still paused by the match that was left would
  // not move; the 0.9 leaves room for the length of a frame.
  const float start = Board().TimeCount();
  Advance(1);
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
  EXPECT_LT(Board().TimeCount(), start - 0.9f);
}

// ---- Result ---------------------------------------------------------------------------------

TEST_F(MatchPopupsTest, TheWinShowsTheRewardAndItsIconByKind) {
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
  PopupResult& result = *Board().popupResult;
  struct Case {
    GameType type;
    bool gold;
    bool trophy;
    bool amount;
  };
  const Case cases[] = {{GameType::FREE_MODE_GAME, false, false, false},
                        {GameType::CAMPAIGN_GAME, true, false, true},
                        {GameType::TUTORIAL_GAME, true, false, true},
                        {GameType::EVENT_GAME_TLE, true, false, true},
                        {GameType::EVENT_GAME_SEASONAL, true, true, true},
                        {GameType::FREE_MODE_GAME, false, false, false}};
  Match().rewards = 70;
  gaia->OpenPopup(std::string(GameVariables::POPUP_RESULT));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    result.ShowWin(c.type, MatchStats{5, 5, 7, 42});
    EXPECT_TRUE(Visible("popupResult/objWin"));
    EXPECT_FALSE(Visible("popupResult/objLose"));
    EXPECT_EQ(TextOf("popupResult/objWin/txtTitle"), "Well done!");
    EXPECT_EQ(Visible("popupResult/objWin/imgGold"), c.gold);
    EXPECT_EQ(Visible("popupResult/objWin/imgTrophy"), c.trophy);
    EXPECT_EQ(Visible("popupResult/objWin/txtReward"), c.amount);
    EXPECT_EQ(Visible("popupResult/objWin/txtValue"), c.amount);
    EXPECT_EQ(Visible("popupResult/objWin/txtValueTrophy"), c.trophy);
    if (c.amount) {
      EXPECT_EQ(TextOf("popupResult/objWin/txtValue"), "70");
    }
    if (c.trophy) {
      EXPECT_EQ(TextOf("popupResult/objWin/txtValueTrophy"), "70");
    }
    result.ShowLose(MatchStats{3, 5, 9, 60});
    EXPECT_FALSE(Visible("popupResult/objWin"));
    EXPECT_TRUE(Visible("popupResult/objLose"));
    EXPECT_EQ(TextOf("popupResult/objLose/txtLose"), "Time's up!");
  }
}

TEST_F(MatchPopupsTest, EitherOkGoesBackThroughTheLoadingScreen) {
  for (const char* button : {"btnOKWin", "btnOKLose"}) {
    SCOPED_TRACE(button);
    StartMatch(GameType::CAMPAIGN_GAME, MissionOf(5, 0.1f));
    if (std::string(button) == "btnOKWin") {
      FindAllPairs();
    } else {
      Advance(11);
    }
    ASSERT_TRUE(Open(GameVariables::POPUP_RESULT));
    context->shared().loadingType = LoadingType::LOADING_TO_ACTION_PHASE;
    const int before = loads["Loading"];
    Play(std::string("tap ") + button + "\nframes 2");
    EXPECT_EQ(context->shared().loadingType, LoadingType::LOADING_BACK_TO_MENU);
    EXPECT_EQ(loads["Loading"], before + 1);
    EXPECT_FALSE(gaia->IsAnyPopupOpen());
  }
}

TEST_F(MatchPopupsTest, TheNextBoardShowsItsOwnResultAfterTheLastOneWasLeft) {
  // Two free-mode matches in a row, as a player plays the three sizes.
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
  FindAllPairs();
  Play("tap btnOKWin\nframes 2");
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(10));
  Advance(1);
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
  FindAllPairs();
  ASSERT_TRUE(Open(GameVariables::POPUP_RESULT));
  EXPECT_EQ(TextOf("popupResult/objWin/txtTitle"), "Well done!");
  EXPECT_FALSE(Visible("popupResult/objWin/txtValue"));
  EXPECT_FALSE(Visible("popupResult/objWin/imgGold"));
}

// Every text the result shows is filled in: no empty line and no "0" left from the layout.
void ExpectNoPlaceholders(const engine::Element& element) {
  // A hidden element is skipped with its children, so the half of the result not on show may keep
  // its layout texts.
  if (!element.activeSelf()) return;
  if (const auto* text = element.GetComponent<engine::Text>()) {
    EXPECT_FALSE(text->text.empty() || text->text == "0") << element.Path() << ": \"" << text->text << "\"";
  }
  for (const auto& child : element.children()) ExpectNoPlaceholders(*child);
}

// One card turned with a card that is not its partner, a minute and a bit of thinking, then
// every pair: the result tells the pairs, the attempts (the miss too), the time and the reward.
TEST_F(MatchPopupsTest, TheResultTellsWhatThePlayerDidInEveryKindOfMatch) {
  struct Case {
    GameType type;
    int pairs;
    std::string reward;  // "" when the match pays nothing
    bool trophy;
    std::string time;  // 65.5 s, then half a second after each pair but the last
  };
  // With 5 pairs the time is 65.5 + 4 x 0.5 = 67.5 s, shown as 1:07; with 3 it is 66.5 s and with
  // 2 it is 66 s, both shown as 1:06. Parts of a second are dropped.
  const Case cases[] = {{GameType::FREE_MODE_GAME, 5, "", false, "1:07"},
                        {GameType::CAMPAIGN_GAME, 5, "50", false, "1:07"},
                        {GameType::TUTORIAL_GAME, 2, "200", false, "1:06"},
                        {GameType::EVENT_GAME_TLE, 5, "150", false, "1:07"},
                        {GameType::EVENT_GAME_SEASONAL, 3, "100", true, "1:06"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The limit of 2.0 is 120 seconds, well above the 67.5 s of the longest case.
    StartMatch(c.type, MissionOf(c.pairs, 2.0f), c.pairs);
    // The limited event is paid what stands here. The others start from 0, so the 50, 200 and 100
    // expected of them have to be set by the game itself.
    Match().rewards = c.type == GameType::EVENT_GAME_TLE ? 150 : 0;
    // The tutorial match opens with its popup over the board, which has to go before cards can be
    // tapped.
    if (c.type == GameType::TUTORIAL_GAME) Play("tap popupTutorial/btnPlay");
    TapSlot(0);
    TapSlot(StrangerOf(0));
    Advance(0.5);
    Advance(65);
    FindAllPairs();
    ASSERT_TRUE(Open(GameVariables::POPUP_RESULT));

    const std::string stats = TextOf("popupResult/objWin/txtStatsWin");
    const std::string pairs = std::to_string(c.pairs);
    EXPECT_EQ(stats, "Pairs: " + pairs + " / " + pairs + "   Attempts: " + std::to_string(c.pairs + 1) + "   Time: " + c.time);
    EXPECT_EQ(Visible("popupResult/objWin/txtValue"), !c.reward.empty());
    if (!c.reward.empty()) {
      EXPECT_EQ(TextOf("popupResult/objWin/txtValue"), c.reward);
    }
    EXPECT_EQ(Visible("popupResult/objWin/imgTrophy"), c.trophy);
    ExpectNoPlaceholders(*engine->world().Find("popupResult"));
    // Leaves through the OK button, so that the next case does not begin under an open result.
    Play("tap btnOKWin\nframes 2");
  }
}

TEST_F(MatchPopupsTest, TheLossTellsThePairsFoundOfAllAndTheWholeLimit) {
  // 0.3 is a limit of 30 seconds. The test lets 31 pass, and the result still says 0:30: the time
  // shown stops at the limit.
  StartMatch(GameType::CAMPAIGN_GAME, MissionOf(5, 0.3f));
  TapSlot(0);
  TapSlot(PartnerOf(0));
  Advance(31);
  ASSERT_TRUE(Open(GameVariables::POPUP_RESULT));
  EXPECT_EQ(TextOf("popupResult/objLose/txtStatsLose"), "Pairs: 1 / 5   Attempts: 1   Time: 0:30");
  ExpectNoPlaceholders(*engine->world().Find("popupResult"));
}

// Quitting a free-mode board loses the board; quitting a paying match loses its reward.
TEST_F(MatchPopupsTest, TheQuitQuestionSaysWhatIsLost) {
  const std::pair<GameType, const char*> cases[] = {
      {GameType::FREE_MODE_GAME, "POPUP_CONFIRMATION_EXIT_FREE"},
      {GameType::CAMPAIGN_GAME, "POPUP_CONFIRMATION_EXIT"},
      {GameType::FREE_MODE_GAME, "POPUP_CONFIRMATION_EXIT_FREE"}};
  for (const auto& [type, key] : cases) {
    SCOPED_TRACE(key);
    StartMatch(type, MissionOf(5, 2.0f));
    Play("tap btnPause\ntap btnExit");
    EXPECT_EQ(TextOf("popupConfirmation/txtConfirmation"), context->hermes().GetString(key));
    Play("tap btnNoExit\ntap btnResume");
  }
  EXPECT_NE(context->hermes().GetString("POPUP_CONFIRMATION_EXIT_FREE").find("board"), std::string::npos);
}

// ---- Tutorial popup -------------------------------------------------------------------------

TEST_F(MatchPopupsTest, TheTutorialPopupExplainsAndPlayCloses) {
  StartMatch(GameType::TUTORIAL_GAME, Mission());
  // rfind from position 0 can match only at the very start, so this asks whether the text begins
  // with these words.
  EXPECT_EQ(TextOf("popupTutorial/txtTuto").rfind("Tap a card", 0), 0u);
  EXPECT_EQ(TextOf("popupTutorial/btnPlay"), "Play");
  Play("tap popupTutorial/btnPlay");
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
  EXPECT_FALSE(Visible("popupTutorial"));
}

// ---- Confirmation with a question of the caller's --------------------------------------------

TEST_F(MatchPopupsTest, ACustomConfirmationRunsTheCallersTaskOncePerPressAndNeverTwiceAtOnce) {
  ShowHost();
  int started = 0;
  int finished = 0;
  // The popup is given a function that makes a task, so that another press can start another run.
  // The lambda's captures live in the lambda and not in the coroutine, so it has to stay alive
  // while a run is waiting.
  Confirmation().CustomConfirmation(
      [&]() -> engine::Task {
        ++started;
        // Keeps the run unfinished while the test presses Yes a second time.
        co_await engine::WaitSeconds{1};
        ++finished;
      },
      "Take this reward?");
  gaia->OpenPopup(std::string(GameVariables::POPUP_CONFIRMATION));
  EXPECT_EQ(TextOf("popupConfirmation/txtConfirmation"), "Take this reward?");
  EXPECT_EQ(TextOf("popupConfirmation/btnNoExit"), "No");
  Play("tap btnYesExit");
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
  // Asked again while the task still runs: a second run would grant the reward twice.
  gaia->OpenPopup(std::string(GameVariables::POPUP_CONFIRMATION));
  Play("tap btnYesExit");
  EXPECT_EQ(started, 1);
  // Just past the one-second wait, so the first run ends. A new press may then start a second one.
  Advance(1.1);
  EXPECT_EQ(finished, 1);
  Play("tap btnYesExit");
  EXPECT_EQ(started, 2);
  EXPECT_EQ(loads["Loading"], 0);  // the match's own exit never runs
}

TEST_F(MatchPopupsTest, NoOnAScreenWithoutPauseMenuOnlyCloses) {
  ShowHost();
  // The host screen registers no pause menu, so No has nothing to go back to, unlike in a match.
  Confirmation().CustomConfirmation([]() -> engine::Task { co_return; }, "Take this reward?");
  gaia->OpenPopup(std::string(GameVariables::POPUP_CONFIRMATION));
  Play("tap btnNoExit");
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
  EXPECT_FALSE(Visible("popupConfirmation"));
}

// ---- Layouts --------------------------------------------------------------------------------

// The controls a player sees on a popup: shown elements after the backdrop and the panel,
// looking inside plain groups (the result's two halves) but not inside a control (its label).
void CollectControls(const engine::Element& element, std::vector<const engine::Element*>& out) {
  if (!element.activeSelf()) return;
  // Having a component is what marks a control here. The walk stops at it, so a button's label is
  // not reported as overlapping its own button.
  if (!element.components().empty()) {
    out.push_back(&element);
    return;
  }
  for (const auto& child : element.children()) CollectControls(*child, out);
}

// Expects the children in a fixed order: backdrop, panel, then the controls. The assertions guard
// the indexing below, but a failing one leaves just this function, and the calling test goes on.
void ExpectControlsApartOnThePanel(const engine::Element& popup) {
  const auto& children = popup.children();
  ASSERT_GE(children.size(), 3u);
  ASSERT_EQ(children[0]->name(), "backdrop");
  // The backdrop has to catch taps, or they would reach the screen behind the popup.
  EXPECT_TRUE(children[0]->GetComponent<engine::Image>()->raycastTarget);
  ASSERT_EQ(children[1]->name(), "panel");
  const engine::Rect panel = children[1]->WorldRect();
  std::vector<const engine::Element*> controls;
  for (std::size_t i = 2; i < children.size(); ++i) CollectControls(*children[i], controls);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const engine::Rect rect = controls[i]->WorldRect();
    // Touching the panel's edge still counts as inside.
    EXPECT_TRUE(rect.xMin >= panel.xMin && rect.xMax() <= panel.xMax() && rect.yMin >= panel.yMin &&
                rect.yMax() <= panel.yMax())
        << controls[i]->Path() << " leaves the panel";
    // Starting after i compares each pair once and no control with itself.
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const engine::Rect other = controls[j]->WorldRect();
      // Strict comparisons, so neighbours that share an edge are apart: 0 to 100 beside 100 to 200
      // fails 100 < 100 and is no overlap.
      const bool overlap = rect.xMin < other.xMax() && other.xMin < rect.xMax() && rect.yMin < other.yMax() &&
                           other.yMin < rect.yMax();
      EXPECT_FALSE(overlap) << controls[i]->Path() << " overlaps " << controls[j]->Path();
    }
  }
}

TEST_F(MatchPopupsTest, EachPopupsControlsSitOnItsPanelWithoutOverlapping) {
  for (const char* name :
       {"PopupStart", "PopupIGM", "PopupResult", "PopupTutorial", "PopupConfirmation", "PopupNEC"}) {
    SCOPED_TRACE(name);
    auto popup = engine::LayoutLoader::LoadPrefab(name);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(popup->size, (engine::Vec2{1280, 720}));
    ExpectControlsApartOnThePanel(*popup);
  }
  // The loss half in place of the win half.
  auto result = engine::LayoutLoader::LoadPrefab("PopupResult");
  // Hidden elements are not collected, so this half has to be switched on to be measured at all.
  result->Find("objWin")->SetActive(false);
  result->Find("objLose")->SetActive(true);
  ExpectControlsApartOnThePanel(*result);
  // A won mission's start popup, with its best time.
  auto start = engine::LayoutLoader::LoadPrefab("PopupStart");
  start->Find("txtBest")->SetActive(true);
  ExpectControlsApartOnThePanel(*start);
}

}  // namespace
}  // namespace pairly
