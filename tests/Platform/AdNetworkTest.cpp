// The ad network stand-in on virtual time: loads answered after the latency, fill spread over
// the loads, failures as set, and the full-screen advert a player sees — its countdown, its
// close button, what it keeps from the screen below, and its pause.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Headless/TerminalDriver.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Platform/Ads/AdNetwork.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/Ads/HouseAdCatalog.h"
#include "Support/EngineFixture.h"

namespace platform::ads {
namespace {

// Writes down, each frame, whether the game saw the back key.
class BackKeyProbe : public engine::Behaviour {
 public:
  // Each board the factory makes gets its own probe, so this count starts again at 0 when the
  // screen is built anew.
  int seen = 0;
  void Update() override {
    if (engine::Engine::Current().backKeyUp()) ++seen;
  }
};

// Runs the ad network on engine time that the test moves forward itself, so latencies and video
// lengths take no real waiting. What an advert tells is gathered in `heard` as short texts, which
// lets a test compare the events and their order in one step.
class AdNetworkTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    network = &AdNetwork::Current();
    // The base SetUp has to run first, since the driver is built on the engine it leaves.
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
  }

  // Loads one advert of `format` and waits out the latency.
  std::optional<LoadedAd> LoadOne(AdFormat format, AdError* error = nullptr) {
    std::optional<LoadedAd> got;
    // Tells a load that was never answered from one answered without an advert; `got` is empty in
    // both cases.
    bool answered = false;
    // The callback writes into locals of this function, so the answer has to come during the
    // Advance below.
    network->Load({format, "unit-1", {"keyword"}}, [&](std::optional<LoadedAd> ad, const AdError& why) {
      answered = true;
      got = std::move(ad);
      if (error != nullptr) *error = why;
    });
    // The extra 0.1 s puts the clock clearly past the latency.
    Advance(network->settings.latencySeconds + 0.1);
    EXPECT_TRUE(answered);
    return got;
  }
  // Shows `ad` and writes down what it tells.
  void ShowAndRecord(LoadedAd& ad) {
    ShowEvents events;
    events.opened = [this] { heard.push_back("opened"); };
    // The code is part of the text, so a failure with code 0 is kept as "failed 0".
    events.failedToShow = [this](const AdError& error) { heard.push_back("failed " + std::to_string(error.code)); };
    events.rewardEarned = [this] { heard.push_back("reward"); };
    events.closed = [this](bool completed) { heard.push_back(completed ? "closed completed" : "closed early"); };
    network->Show(ad, std::move(events));
  }
  std::string CountdownText() const {
    engine::Element* countdown = engine->world().Find("adOverlay/txtAdCountdown");
    // A countdown that is missing and one that is switched off both read as "<hidden>".
    return countdown != nullptr && countdown->activeInHierarchy() ? countdown->GetComponent<engine::Text>()->text : "<hidden>";
  }
  void Run(const std::string& command) {
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    const auto outcome = driver->RunLine(command);
    ASSERT_TRUE(outcome.ok) << command << ": " << outcome.error;
  }

  AdNetwork* network = nullptr;
  std::ostringstream output;
  // Declared after `output`, which it writes to, so it is destroyed before it.
  std::unique_ptr<engine::TerminalDriver> driver;
  std::vector<std::string> heard;
};

TEST_F(AdNetworkTest, ALoadIsAnsweredAfterTheLatencyOfEngineTimeWithAHouseAdvert) {
  network->settings.latencySeconds = 3;
  std::optional<LoadedAd> got;
  network->Load({AdFormat::Interstitial, "unit-1", {}}, [&](std::optional<LoadedAd> ad, const AdError&) { got = std::move(ad); });
  // 2.9 s is just short of the latency of 3 s; the next 0.2 s bring the clock to 3.1 s, and the
  // answer is there.
  Advance(2.9);
  EXPECT_FALSE(got);
  Advance(0.2);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->creative.format, AdFormat::Interstitial);
  // rfind with position 0 looks at the start alone, so 0 means the path begins with this prefix.
  EXPECT_EQ(got->creative.picture.rfind("ads/interstitial_", 0), 0u) << got->creative.picture;
  EXPECT_FALSE(got->shown);
}

TEST_F(AdNetworkTest, TheFillIsSpreadEvenlyOverTheLoads) {
  struct Case {
    double fill;
    std::vector<bool> filled;
  };
  // The expected patterns are those of a running sum that gives an advert when it reaches a whole
  // number. With 0.5 the sums are 0.5, 1.0, 1.5 and 2.0, so loads two and four are filled; with
  // 0.25 only the fourth gets to 1.
  const Case cases[] = {{1.0, {true, true, true, true}},
                        {0.0, {false, false, false, false}},
                        {0.5, {false, true, false, true}},
                        {0.25, {false, false, false, true}}};
  for (const Case& c : cases) {
    network->settings.fill = c.fill;
    std::vector<bool> filled;
    for (std::size_t i = 0; i < c.filled.size(); ++i) {
      AdError error;
      const bool got = LoadOne(AdFormat::Rewarded, &error).has_value();
      filled.push_back(got);
      if (!got) {
        EXPECT_EQ(error.code, AdError::NoFill);
      }
    }
    EXPECT_EQ(filled, c.filled) << "fill " << c.fill;
    // A new start keeps the loads of one case from shifting the pattern of the next. The network
    // pointer must be fetched again afterwards, as it was taken from the engine before.
    StartEngine();
    network = &AdNetwork::Current();
  }
}

TEST_F(AdNetworkTest, ALoadFailureAndAShowFailureAreReportedAndShowNothing) {
  network->settings.failure = AdFailure::Load;
  AdError error;
  EXPECT_FALSE(LoadOne(AdFormat::Rewarded, &error));
  // A failed load has another code than an unfilled one, so a caller can tell the two apart.
  EXPECT_EQ(error.code, AdError::NetworkError);

  // The advert has to load without trouble first, so that the failure set afterwards meets the
  // show alone.
  network->settings.failure = AdFailure::None;
  std::optional<LoadedAd> ad = LoadOne(AdFormat::Rewarded);
  ASSERT_TRUE(ad);
  network->settings.failure = AdFailure::Show;
  ShowAndRecord(*ad);
  // The whole list is compared: a show that fails tells neither "opened" nor "closed".
  EXPECT_EQ(heard, std::vector<std::string>{"failed 0"});
  EXPECT_EQ(engine->world().Find("adOverlay"), nullptr);
}

TEST_F(AdNetworkTest, ARewardedVideoCountsDownAndPaysAtItsEndThenClosesCompleted) {
  network->settings.videoSeconds = 15;
  std::optional<LoadedAd> ad = LoadOne(AdFormat::Rewarded);
  ASSERT_TRUE(ad);
  ShowAndRecord(*ad);
  EXPECT_EQ(heard, std::vector<std::string>{"opened"});
  EXPECT_EQ(CountdownText(), "15");
  Run("advance 5.1");
  // 15 - 5.1 leaves 9.9 s, shown as 10: the countdown rounds up to whole seconds.
  EXPECT_EQ(CountdownText(), "10");
  EXPECT_EQ(heard.size(), 1u);
  Run("advance 10");
  // 15.1 s have now passed, so the video is over. The reward comes at this point, before the
  // player closes anything.
  EXPECT_EQ(CountdownText(), "<hidden>");
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "reward"}));
  // The finished advert stays up until its button is tapped; waiting on adds no second reward and
  // no close.
  Run("advance 30");
  Run("tap btnCloseAd");
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "reward", "closed completed"}));
  // The overlay is looked for one frame after the tap, which gives its removal time to happen.
  Run("frames 1");
  EXPECT_EQ(engine->world().Find("adOverlay"), nullptr);
  EXPECT_FALSE(network->CanShow(*ad)) << "an advert is shown once";
}

TEST_F(AdNetworkTest, ARewardedVideoClosedEarlyPaysNothing) {
  std::optional<LoadedAd> ad = LoadOne(AdFormat::Rewarded);
  ASSERT_TRUE(ad);
  ShowAndRecord(*ad);
  // One second short of the 15 s video, so closing now counts as early.
  Run("advance 14");
  Run("tap btnCloseAd");
  // Runs far past the point where the video would have ended, to show that a closed advert no
  // longer pays.
  Run("advance 30");
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "closed early"}));
}

TEST_F(AdNetworkTest, TheCountdownStopsWhileTheApplicationIsPausedOrTheNetworkIsToldSo) {
  std::optional<LoadedAd> ad = LoadOne(AdFormat::Rewarded);
  ASSERT_TRUE(ad);
  ShowAndRecord(*ad);
  // 9.5 s are left, which reads as 10. Both pauses below must keep exactly this rest.
  Run("advance 5.5");
  Run("pause on");
  // 60 s is longer than the whole video, so a clock that ran on would have hidden the countdown.
  Run("advance 60");
  EXPECT_EQ(CountdownText(), "10");
  Run("pause off");
  network->Pause();
  Run("advance 60");
  EXPECT_EQ(CountdownText(), "10");
  network->Resume();
  // 14.5 s have been played and 0.5 s is left, shown as 1; the next second passes the end and
  // earns the reward.
  Run("advance 9");
  EXPECT_EQ(CountdownText(), "1");
  EXPECT_EQ(heard.size(), 1u);
  Run("advance 1");
  EXPECT_EQ(heard.back(), "reward");
}

TEST_F(AdNetworkTest, AFullScreenAdvertKeepsPressesAndTheBackKeyFromTheScreenBelowAndOutlivesItsScreen) {
  int pressed = 0;
  // `pressed` lives in the test, so it counts across both boards the factory builds.
  engine->screens().Register("Board", [&pressed] {
    auto root = std::make_unique<engine::Element>("Board");
    root->size = {engine::CanvasWidth, engine::CanvasHeight};
    root->AddComponent<BackKeyProbe>();
    engine::Element& button = root->AddChild("btnUnder");
    button.size = {300, 200};
    button.AddComponent<engine::Image>();
    button.AddComponent<engine::Button>().onClick.AddListener([&pressed] { ++pressed; });
    return root;
  });
  engine->LoadScene("Board");
  Frames(2);
  Run("tap btnUnder");
  // Shows that the button can be tapped without an advert, so the refused tap further down is the
  // advert's doing.
  ASSERT_EQ(pressed, 1);
  std::optional<LoadedAd> ad = LoadOne(AdFormat::Interstitial);
  ASSERT_TRUE(ad);
  ShowAndRecord(*ad);
  // Calls the driver directly because Run would report the expected refusal as a test failure.
  EXPECT_FALSE(driver->RunLine("tap btnUnder").ok) << "the advert covers it";
  Run("back");
  EXPECT_EQ(engine->world().FindComponent<BackKeyProbe>()->seen, 0) << "the back key is the advert's";
  engine->LoadScene("Board");
  Frames(2);
  ASSERT_NE(engine->world().Find("adOverlay/btnCloseAd"), nullptr) << "it stays across a screen change";
  EXPECT_EQ(CountdownText(), "<hidden>") << "an interstitial has no countdown";
  Run("tap btnCloseAd");
  // An interstitial closed by its button reports "closed early" and no reward.
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "closed early"}));
  Run("tap btnUnder");
  EXPECT_EQ(pressed, 2);
  Run("back");
  EXPECT_EQ(engine->world().FindComponent<BackKeyProbe>()->seen, 1) << "the back key is the game's again";
}

TEST_F(AdNetworkTest, ABannerShowsWhenLoadedAndGoesWithItsView) {
  // Held by pointer so that the test can end the view's life before the engine's.
  auto banner = std::make_unique<BannerView>("unit-banner", BannerSlot{BannerSizes::Standard, BannerAnchor::Top});
  banner->LoadAd({"keyword"});
  EXPECT_EQ(engine->world().Find("adBanner"), nullptr);
  Advance(network->settings.latencySeconds + 0.1);
  engine::Element* strip = engine->world().Find("adBanner");
  ASSERT_NE(strip, nullptr);
  const engine::Rect rect = strip->WorldRect();
  // The canvas has its origin in the middle with y growing upwards, so its top edge is at half the
  // height. The strip must not pass that edge and must lie within 100 units of it.
  EXPECT_LE(rect.yMax(), engine::CanvasHeight / 2);
  EXPECT_GT(rect.yMin, engine::CanvasHeight / 2 - 100) << "a strip along the top";
  EXPECT_EQ(strip->Find("bannerPicture")->GetComponent<engine::Image>()->path.rfind("ads/banner_", 0), 0u);
  ASSERT_EQ(network->requests().size(), 1u);
  EXPECT_EQ(network->requests()[0].unit, "unit-banner");
  EXPECT_EQ(network->requests()[0].keywords, std::set<std::string>{"keyword"});
  // Destroying the view is what takes the strip away; no separate hide call is made.
  banner.reset();
  Frames(1);
  EXPECT_EQ(engine->world().Find("adBanner"), nullptr);
}

engine::DateTime Day(int year, int month, int day) {
  return engine::DateTime::FromCivil(year, month, day, 12, 0, 0, 0, engine::DateTimeKind::Local);
}

TEST(HouseAdCatalog, ServesEveryFormatInTurn) {
  HouseAdCatalog catalog;
  // Every season runs that day: the turn passes over none.
  const SeasonWindow allMonth{0, 1, 0, 31};
  catalog.SetSeasons({{"christmas", {allMonth}}, {"hallowen", {allMonth}}, {"gold_rush", {allMonth}}});
  const engine::DateTime day = Day(2027, 1, 4);
  for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
    std::vector<std::string> served;
    for (const HouseAd& ad : HouseAdCatalog::All()) {
      if (ad.format == format) served.push_back(catalog.Next(format, day)->id);
    }
    ASSERT_FALSE(served.empty());
    EXPECT_EQ(catalog.Next(format, day)->id, served.front()) << "the first again after the last";
    EXPECT_EQ(std::set<std::string>(served.begin(), served.end()).size(), served.size());
  }
}

// The shipped events' days: Christmas 1-31 December, Halloween 20 October to 5 November, the
// gold rush the 10th to the 15th of each month; and a season over New Year.
TEST(HouseAdCatalog, ASeasonsAdvertsAreServedOnlyOnItsDays) {
  const SeasonWindows shipped = {{"christmas", {{12, 1, 12, 31}}}, {"hallowen", {{10, 20, 11, 5}}}, {"gold_rush", {{0, 10, 0, 15}}}};
  struct Case {
    engine::DateTime day;
    SeasonWindows seasons;
    std::set<std::string> interstitials;
  };
  const std::set<std::string> everyDay = {"card_backs", "backgrounds", "free_mode"};
  const auto with = [&everyDay](std::initializer_list<const char*> more) {
    std::set<std::string> ids = everyDay;
    ids.insert(more.begin(), more.end());
    return ids;
  };
  const Case cases[] = {
      {Day(2027, 1, 4), shipped, everyDay},
      {Day(2027, 1, 12), shipped, with({"gold_rush"})},
      {Day(2026, 12, 24), shipped, with({"season_christmas"})},
      {Day(2026, 12, 31), shipped, with({"season_christmas"})},
      {Day(2026, 11, 5), shipped, with({"season_hallowen"})},
      {Day(2026, 11, 6), shipped, everyDay},
      {Day(2027, 1, 3), {{"christmas", {{12, 20, 1, 5}}}}, with({"season_christmas"})},  // over New Year
      {Day(2027, 1, 6), {{"christmas", {{12, 20, 1, 5}}}}, everyDay},
      {Day(2026, 12, 24), {}, everyDay},  // no days handed in: no season advert at all
  };
  for (const Case& c : cases) {
    HouseAdCatalog catalog;
    catalog.SetSeasons(c.seasons);
    std::set<std::string> served;
    for (std::size_t i = 0; i < HouseAdCatalog::All().size(); ++i) served.insert(catalog.Next(AdFormat::Interstitial, c.day)->id);
    EXPECT_EQ(served, c.interstitials) << c.day.Month() << "/" << c.day.Day();
  }
}

TEST(AdNetworkSettings, TheFailureNamesReadBack) {
  for (AdFailure failure : {AdFailure::None, AdFailure::Load, AdFailure::Show}) {
    // Name and parser have to agree on each value, so a renamed failure must change in both.
    EXPECT_EQ(ParseAdFailure(AdFailureName(failure)), failure);
  }
  EXPECT_FALSE(ParseAdFailure("sometimes"));
}

}  // namespace
}  // namespace platform::ads
