// The two advert providers' state machines over the ad network stand-in, on virtual time:
// a rewarded video loaded, shown, watched to its end or closed early, no fill and failures,
// the per-run count, the pause, the interstitial's after-watch callback, the banner.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "Engine/Headless/TerminalDriver.h"
#include "Platform/Ads/AdNetwork.h"
#include "Support/FrameworkFixture.h"
#include "Vastion/Ads/AdMobZemtora.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Ads/VungleZemtora.h"
#include "Vastion/GameSettings.h"

namespace vastion {
namespace {

namespace ads = platform::ads;
using Enums::AdsBannerPosition;
using Enums::AdsBannerSize;

// Primary stands for AdMobZemtora and Secondary for VungleZemtora.
enum class Provider { Primary, Secondary };

std::string Name(Provider provider) { return provider == Provider::Primary ? "AdMobZemtora" : "VungleZemtora"; }

class AdProvidersTest : public testsupport::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    GameSettings::Load(std::string(PAIRLY_CONTENT_DIR) + "/settings/gamesettings.json");
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
  }
  void TearDown() override {
    GameSettings::USE_VUNGLE = false;
    GameSettings::USE_ADMOB = true;
    FrameworkFixture::TearDown();
  }

  // The facade with `provider` behind it, started as first loading starts it.
  AdsManager& Use(Provider provider) {
    GameSettings::USE_VUNGLE = provider == Provider::Secondary;
    GameSettings::USE_ADMOB = true;
    AdsManager& ads = framework->ads();
    ads.InitAds();
    ads.SetAdsOrientation(Enums::AdsOrientation::LANDSCAPE);
    ads.SetCallbackAfterWatch([this] { ++afterWatch; });
    Frames(1);
    return ads;
  }
  ads::AdNetwork& Network() { return ads::AdNetwork::Current(); }
  void LoadRewarded(AdsManager& ads) {
    ads.LoadRewardedAds();
    Advance(Network().settings.latencySeconds + 0.1);
  }
  void Run(const std::string& command) {
    const auto outcome = driver->RunLine(command);
    ASSERT_TRUE(outcome.ok) << command << ": " << outcome.error;
  }
  // One rewarded video loaded, played and closed after `watchSeconds`.
  void Watch(AdsManager& ads, double watchSeconds) {
    LoadRewarded(ads);
    ASSERT_TRUE(ads.IsRewardedAdsAvailable());
    ads.PlayRewardedAds();
    Run("advance " + std::to_string(watchSeconds));
    Run("tap btnCloseAd");
  }
  bool OverlayShown() const { return engine->world().Find("adOverlay") != nullptr; }
  int Banners() const {
    int count = 0;
    engine->world().ForEachElement([&count](engine::Element& element) {
      if (element.name() == "adBanner" && !element.destroyRequested()) ++count;
    });
    return count;
  }

  // Counts the runs of the callback that Use installs. StartEngine does not reset it, so a test
  // that changes provider and checks it must set it to 0 itself.
  int afterWatch = 0;
  std::ostringstream output;
  std::unique_ptr<engine::TerminalDriver> driver;
};

TEST_F(AdProvidersTest, TheBuildSettingsChooseTheProvider) {
  struct Case {
    bool vungle;
    bool admob;
    const char* provider;
  };
  const Case cases[] = {{false, true, "AdMobZemtora"}, {true, true, "VungleZemtora"}, {true, false, "VungleZemtora"}, {false, false, "none"}};
  for (const Case& c : cases) {
    GameSettings::USE_VUNGLE = c.vungle;
    GameSettings::USE_ADMOB = c.admob;
    AdsManager& ads = framework->ads();
    ads.InitAds();
    const IBaseAds* provider = ads.objectAds.get();
    const std::string chosen = dynamic_cast<const AdMobZemtora*>(provider) != nullptr   ? "AdMobZemtora"
                               : dynamic_cast<const VungleZemtora*>(provider) != nullptr ? "VungleZemtora"
                                                                                         : "none";
    EXPECT_EQ(chosen, c.provider) << "USE_VUNGLE " << c.vungle << ", USE_ADMOB " << c.admob;
  }
}

TEST_F(AdProvidersTest, ARewardedVideoWatchedToItsEndPaysOnceAndOneClosedEarlyPaysNothing) {
  for (Provider provider : {Provider::Primary, Provider::Secondary}) {
    SCOPED_TRACE(Name(provider));
    StartEngine();
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
    afterWatch = 0;
    AdsManager& ads = Use(provider);
    // Set after StartEngine and Use, so that it applies to the network this provider works with.
    Network().settings.videoSeconds = 15;

    ads.LoadRewardedAds();
    EXPECT_FALSE(ads.IsRewardedAdsAvailable()) << "not until it has loaded";
    // The load was only requested above, and this passes the latency that LoadRewarded would
    // otherwise wait out.
    Advance(Network().settings.latencySeconds + 0.1);
    ASSERT_TRUE(ads.IsRewardedAdsAvailable());
    ads.PlayRewardedAds();
    EXPECT_TRUE(ads.IsAdsPlaying());
    EXPECT_TRUE(OverlayShown());
    // Just past the 15 second video, so closing it now counts as watched to the end.
    Run("advance 15.1");
    Run("tap btnCloseAd");
    EXPECT_TRUE(ads.IsUserFinishedWatchedAds());
    EXPECT_EQ(ads.GetAdsCappingCount(), 1);
    EXPECT_FALSE(ads.IsAdsPlaying());
    // Only the primary network has an after-watch callback.
    EXPECT_EQ(afterWatch, provider == Provider::Primary ? 1 : 0);
    EXPECT_FALSE(ads.IsRewardedAdsAvailable()) << "a video is shown once";

    // Takes the reward of the first video away, so a true answer below could come only from the
    // second.
    ads.SetAsFinishWatch(false);
    // 14 of the 15 seconds: closed early, so the count stays at 1 and the callback does not run
    // again.
    Watch(ads, 14);
    EXPECT_FALSE(ads.IsUserFinishedWatchedAds());
    EXPECT_EQ(ads.GetAdsCappingCount(), 1);
    EXPECT_FALSE(ads.IsAdsPlaying());
    EXPECT_EQ(afterWatch, provider == Provider::Primary ? 1 : 0);
  }
}

TEST_F(AdProvidersTest, TheNextVideoClearsAnUnclaimedRewardAndTheCountIsPerRun) {
  for (Provider provider : {Provider::Primary, Provider::Secondary}) {
    SCOPED_TRACE(Name(provider));
    StartEngine();
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
    AdsManager& ads = Use(provider);
    Network().settings.videoSeconds = 2;
    for (int watched = 0; watched < GameSettings::CAPPING_ADS_PER_SESSION; ++watched) Watch(ads, 2.1);
    // The loop ran CAPPING_ADS_PER_SESSION times, so this also pins the loaded setting at 10. The
    // next line then tests 10 < 10, which is false.
    EXPECT_EQ(ads.GetAdsCappingCount(), 10);
    EXPECT_FALSE(ads.GetAdsCappingCount() < GameSettings::CAPPING_ADS_PER_SESSION) << "the shop offers no more";
    EXPECT_TRUE(ads.IsUserFinishedWatchedAds());
    LoadRewarded(ads);
    ads.PlayRewardedAds();
    // The reward of the last watched video was never claimed, and starting another one drops it.
    EXPECT_FALSE(ads.IsUserFinishedWatchedAds()) << "the next video starts afresh";
    // Closed at once, well short of its 2 seconds, so it earns nothing.
    Run("tap btnCloseAd");
    // A second InitAds stands for a new run and starts the count again from 0.
    ads.InitAds();
    EXPECT_EQ(ads.GetAdsCappingCount(), 0);
  }
}

TEST_F(AdProvidersTest, NoFillAndFailuresLeaveTheVideoUnavailableUntilTheNextLoad) {
  struct Case {
    double fill;
    ads::AdFailure failure;
  };
  for (Provider provider : {Provider::Primary, Provider::Secondary}) {
    // Two ways to end without a video: a fill of 0 means the network has none to give, while a
    // fill of 1 with a Load failure means the request itself fails. The provider must treat both
    // alike.
    for (const Case& c : {Case{0.0, ads::AdFailure::None}, Case{1.0, ads::AdFailure::Load}}) {
      SCOPED_TRACE(Name(provider) + " fill " + std::to_string(c.fill));
      StartEngine();
      AdsManager& ads = Use(provider);
      Network().settings.fill = c.fill;
      Network().settings.failure = c.failure;
      LoadRewarded(ads);
      EXPECT_FALSE(ads.IsRewardedAdsAvailable());
      // Playing with nothing loaded must do nothing: no overlay, and no playing state left stuck
      // on.
      ads.PlayRewardedAds();
      EXPECT_FALSE(OverlayShown());
      EXPECT_FALSE(ads.IsAdsPlaying());
      // Leaves ample time for a retry to show itself; the provider must wait for the caller to
      // load again.
      Advance(30);
      EXPECT_FALSE(ads.IsRewardedAdsAvailable()) << "no retry";
      // Puts every network setting back to its default, which clears both the fill and the
      // failure.
      Network().settings = {};
      LoadRewarded(ads);
      EXPECT_TRUE(ads.IsRewardedAdsAvailable()) << "the next load finds one";
    }
  }
}

TEST_F(AdProvidersTest, AVideoThatFailsToShowIsNotPlayingAndPaysNothing) {
  for (Provider provider : {Provider::Primary, Provider::Secondary}) {
    SCOPED_TRACE(Name(provider));
    StartEngine();
    AdsManager& ads = Use(provider);
    LoadRewarded(ads);
    // Set after the load, so the video is ready and it is the showing that fails.
    Network().settings.failure = ads::AdFailure::Show;
    ads.PlayRewardedAds();
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(ads.IsAdsPlaying());
    EXPECT_FALSE(ads.IsUserFinishedWatchedAds());
    EXPECT_EQ(ads.GetAdsCappingCount(), 0);
  }
}

TEST_F(AdProvidersTest, PausingTheApplicationHoldsTheVideoUntilItResumes) {
  for (Provider provider : {Provider::Primary, Provider::Secondary}) {
    SCOPED_TRACE(Name(provider));
    StartEngine();
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
    AdsManager& ads = Use(provider);
    Network().settings.videoSeconds = 10;
    LoadRewarded(ads);
    ads.PlayRewardedAds();
    // 4 of the 10 seconds are played before the pause.
    Run("advance 4");
    // What the navigation manager does when the application pauses and resumes.
    ads.OnAdsPause();
    Run("pause on");
    // Far longer than the 6 seconds left, so the video would end here if time still counted while
    // paused.
    Run("advance 60");
    EXPECT_TRUE(ads.IsAdsPlaying());
    EXPECT_FALSE(ads.IsUserFinishedWatchedAds());
    Run("pause off");
    ads.OnAdsResume();
    // 4 + 6.1 = 10.1 seconds, just past the end. This is enough only if the 4 seconds before the
    // pause were kept and the 60 during it were not counted.
    Run("advance 6.1");
    Run("tap btnCloseAd");
    EXPECT_TRUE(ads.IsUserFinishedWatchedAds());
    EXPECT_EQ(ads.GetAdsCappingCount(), 1);
  }
}

TEST_F(AdProvidersTest, TheSecondaryNetworkIsToldOfThePauseItselfAndGetsTheOrientation) {
  AdsManager& ads = Use(Provider::Secondary);
  Network().settings.videoSeconds = 10;
  LoadRewarded(ads);
  ads.PlayRewardedAds();
  // No "pause on" is sent here, unlike in the test above, so this call alone has to hold the
  // video.
  ads.OnAdsPause();
  Run("advance 60");
  EXPECT_FALSE(ads.IsUserFinishedWatchedAds());
  ads.OnAdsResume();
  // The pause came before any time was played, so the whole 10 seconds are still to run.
  Run("advance 10.1");
  Run("tap btnCloseAd");
  EXPECT_TRUE(ads.IsUserFinishedWatchedAds());
  // The cast to a reference throws if another provider is in place, so the checks below cannot run
  // on the wrong type.
  auto& provider = dynamic_cast<VungleZemtora&>(*ads.objectAds);
  EXPECT_EQ(provider.sdk()->lastPlayOptions().at("orientation"), VungleZemtora::OrientationLandscape);
  EXPECT_EQ(Network().minimumDiskSpaceForAd(), VungleZemtora::MIN_DISK_SPACE);
  // The last request is the one LoadRewarded made, so its unit must be the rewarded video's.
  EXPECT_EQ(Network().requests().back().unit, GameSettings::VUNGLE_REWARD_VIDEO_ANDROID_ID);
}

TEST_F(AdProvidersTest, AnInterstitialThatClosesRunsTheAfterWatchCallbackWithTheSecondaryNoneIsEverReady) {
  AdsManager& ads = Use(Provider::Primary);
  ads.LoadInterstitialAds();
  EXPECT_FALSE(ads.IsInterstitialAdsReady());
  Advance(Network().settings.latencySeconds + 0.1);
  ASSERT_TRUE(ads.IsInterstitialAdsReady());
  ads.ShowInterstitialAds();
  EXPECT_FALSE(ads.IsInterstitialAdsReady()) << "one on the screen";
  EXPECT_TRUE(OverlayShown());
  // The callback belongs to the closing, not the showing: it has not run while the interstitial is
  // up and runs once after the tap.
  EXPECT_EQ(afterWatch, 0);
  Run("tap btnCloseAd");
  EXPECT_EQ(afterWatch, 1);
  EXPECT_FALSE(ads.IsUserFinishedWatchedAds()) << "no reward for an interstitial";
  EXPECT_EQ(ads.GetAdsCappingCount(), 0);
  const auto& request = Network().requests().back();
  EXPECT_EQ(request.unit, GameSettings::ADMOB_INTERSTISIAL_ANDROID_ID);
  EXPECT_EQ(request.keywords, std::set<std::string>{"admob-zemtora-interstitial"});
  EXPECT_EQ(Network().requestConfiguration().testDeviceIds, (std::vector<std::string>{"SIMULATOR", ""}));
  EXPECT_EQ(Network().requestConfiguration().maxAdContentRating, "G");

  StartEngine();
  AdsManager& secondary = Use(Provider::Secondary);
  // The primary's run left this at 1.
  afterWatch = 0;
  // For the secondary, loading and showing an interstitial do nothing, so the callback never runs.
  // A caller must ask IsInterstitialAdsReady before it waits for one.
  secondary.LoadInterstitialAds();
  Advance(5);
  EXPECT_FALSE(secondary.IsInterstitialAdsReady());
  secondary.ShowInterstitialAds();
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(afterWatch, 0);
}

TEST_F(AdProvidersTest, AnInterstitialThatFailsToShowStillLetsTheWaitingStepGoOn) {
  AdsManager& ads = Use(Provider::Primary);
  ads.LoadInterstitialAds();
  Advance(Network().settings.latencySeconds + 0.1);
  Network().settings.failure = ads::AdFailure::Show;
  ASSERT_TRUE(ads.IsInterstitialAdsReady());
  ads.ShowInterstitialAds();
  EXPECT_FALSE(OverlayShown());
  // The callback runs although nothing appeared. Without it, a step that waits for the
  // interstitial to close would wait for ever.
  EXPECT_EQ(afterWatch, 1);
  // The failed showing uses the interstitial up, so another needs a new load.
  EXPECT_FALSE(ads.IsInterstitialAdsReady());
}

TEST_F(AdProvidersTest, ShowingTheBannerTwiceLeavesOneAndClosingItLeavesNone) {
  for (Provider provider : {Provider::Primary, Provider::Secondary}) {
    SCOPED_TRACE(Name(provider));
    StartEngine();
    AdsManager& ads = Use(provider);
    ads.ShowBannerAds(AdsBannerSize::DEFAULT_SIZE, AdsBannerPosition::TOP_CENTER);
    // Both showings get time to load before the count; otherwise a single banner could merely mean
    // that the second had not arrived.
    Advance(Network().settings.latencySeconds + 0.1);
    ads.ShowBannerAds(AdsBannerSize::DEFAULT_SIZE, AdsBannerPosition::TOP_CENTER);
    Advance(Network().settings.latencySeconds + 0.1);
    EXPECT_EQ(Banners(), 1);
    ads.CloseBannerAds();
    Frames(1);
    EXPECT_EQ(Banners(), 0);
  }
}

TEST_F(AdProvidersTest, BannerSizesAndPositionsConvertAsEachNetworkNamesThem) {
  struct Case {
    AdsBannerSize size;
    AdsBannerPosition position;
    engine::Vec2 primarySize;
    engine::Vec2 secondarySize;
    ads::BannerAnchor anchor;
  };
  namespace sizes = ads::BannerSizes;
  // The networks differ in two rows. SHORT_SIZE is Standard for the primary but Short for the
  // secondary. The last row casts the bare number 9 into both enums: the primary answers Smart and
  // the secondary Standard, both anchored at Center.
  const Case cases[] = {
      {AdsBannerSize::DEFAULT_SIZE, AdsBannerPosition::TOP_CENTER, sizes::Standard, sizes::Standard, ads::BannerAnchor::Top},
      {AdsBannerSize::SHORT_SIZE, AdsBannerPosition::BOTTOM_LEFT, sizes::Standard, sizes::Short, ads::BannerAnchor::BottomLeft},
      {AdsBannerSize::LEADERBOARD_SIZE, AdsBannerPosition::TOP_RIGHT, sizes::Leaderboard, sizes::Leaderboard, ads::BannerAnchor::TopRight},
      {AdsBannerSize::MREC_SIZE, AdsBannerPosition::CENTER, sizes::MediumRectangle, sizes::MediumRectangle, ads::BannerAnchor::Center},
      {static_cast<AdsBannerSize>(9), static_cast<AdsBannerPosition>(9), sizes::Smart, sizes::Standard, ads::BannerAnchor::Center},
  };
  for (const Case& c : cases) {
    // BannerSlotFor is static and only converts, so no provider has to be started or banner shown.
    const auto primary = AdMobZemtora::BannerSlotFor(c.size, c.position);
    const auto secondary = VungleZemtora::BannerSlotFor(c.size, c.position);
    EXPECT_EQ(primary.size, c.primarySize) << static_cast<int>(c.size);
    EXPECT_EQ(secondary.size, c.secondarySize) << static_cast<int>(c.size);
    EXPECT_EQ(primary.anchor, c.anchor) << static_cast<int>(c.position);
    EXPECT_EQ(secondary.anchor, c.anchor) << static_cast<int>(c.position);
  }
}

}  // namespace
}  // namespace vastion
