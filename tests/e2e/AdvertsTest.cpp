// The adverts a player meets online, through the real screens and the real service in this
// process: the banner on the match board, the interstitial before a campaign match with its
// close button, a rewarded video watched to its end or closed early, all seen and played with
// the terminal driver on virtual time; the house adverts of a season only in its season, by the
// device's date, and the banner off the screen while a popup shows; offline, no advert at all.
#include <set>
#include <string>

#include "Platform/Ads/AdNetwork.h"
#include "Vastion/Ads/AdsManager.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

class AdvertsTest : public e2e::OnlineGameTest {
 protected:
  void SetUp() override {
    OnlineGameTest::SetUp();
    ads.fill = 1;
    ads.latencySeconds = 1;
    ads.videoSeconds = 15;
  }
  vastion::AdsManager& Ads() { return context->ads(); }
  std::string Tree() {
    output.str("");
    Play("tree");
    return output.str();
  }
};

TEST_F(AdvertsTest, TheBoardShowsABannerAndACampaignMatchStartsAfterTheInterstitialIsClosed) {
  FirstStart();
  Play("tap btnCampaign\nwait-screen Campaign\nadvance 1.5");
  EXPECT_FALSE(Visible("adBanner")) << "the loading screen took the tutorial's banner down";
  ASSERT_TRUE(Ads().IsInterstitialAdsReady()) << "the home screen loaded one";
  const int energy = ServiceBalance("EG");

  Play("tap UIlevel1\nwait-popup POPUP_START_MISSION\ntap popupStart/btnPlay\nframes 2");
  EXPECT_TRUE(Visible("adOverlay/adPicture"));
  EXPECT_EQ(Picture("adOverlay/adPicture").rfind("ads/interstitial_", 0), 0u);
  EXPECT_FALSE(Visible("adOverlay/txtAdCountdown"));
  EXPECT_EQ(engine->activeScene(), "Campaign") << "the match waits for the advert";
  EXPECT_FALSE(driver->RunLine("tap UIlevel2").ok) << "the screen below takes no presses";
  Play("back\nframes 2");
  EXPECT_TRUE(Visible("adOverlay")) << "nor the back key";

  Play("tap btnCloseAd\nwait-screen APCampaign\nadvance 1.5");
  EXPECT_FALSE(Visible("adOverlay"));
  EXPECT_EQ(ServiceBalance("EG"), energy - 1) << "the match was started and charged";
  ASSERT_TRUE(Visible("adBanner/bannerPicture"));
  EXPECT_EQ(Picture("adBanner/bannerPicture").rfind("ads/banner_", 0), 0u);
  EXPECT_NE(Tree().find("adBanner"), std::string::npos);
  EXPECT_TRUE(Ads().IsInterstitialAdsReady()) << "the next one was loaded after the advert";

  WinMatch();
  Play("wait-screen Campaign");
  EXPECT_FALSE(Visible("adBanner"));
}

TEST_F(AdvertsTest, ARewardedVideoIsWatchedToItsEndOrClosedEarlyWithTheDriver) {
  FirstStart();
  Play("advance 1.5");
  ASSERT_TRUE(Ads().IsRewardedAdsAvailable()) << "the home screen loaded one";
  // What the shop's advert entry does.
  Ads().PlayRewardedAds();
  const std::string tree = Tree();
  EXPECT_NE(tree.find("adOverlay"), std::string::npos) << tree;
  EXPECT_NE(tree.find("txtAdCountdown text=\"15\""), std::string::npos) << tree;
  EXPECT_EQ(Text("txtAdCountdown"), "15");
  Play("advance 15.1\ntap btnCloseAd");
  EXPECT_TRUE(Ads().IsUserFinishedWatchedAds());
  EXPECT_EQ(Ads().GetAdsCappingCount(), 1);
  Ads().SetAsFinishWatch(false);

  Ads().LoadRewardedAds();
  Play("advance 1.5");
  Ads().PlayRewardedAds();
  Play("advance 10\ntap btnCloseAd\nadvance 10");
  EXPECT_FALSE(Ads().IsUserFinishedWatchedAds());
  EXPECT_EQ(Ads().GetAdsCappingCount(), 1);
  EXPECT_EQ(engine->activeScene(), "Home");
}

// The banners a player meets over the tutorial and three free-mode boards, on the device's date:
// a season's (or the gold rush's) advert only within its days, as the events title data gives
// them; the others every day.
TEST_F(AdvertsTest, HouseAdvertsOfASeasonShowOnlyInItsSeason) {
  struct Case {
    const char* now;
    std::set<std::string> banners;
  };
  const Case cases[] = {
      {"2027-01-04T10:00", {"ads/banner_card_backs", "ads/banner_free_mode"}},  // New Year; no gold rush
      {"2027-01-12T10:00", {"ads/banner_card_backs", "ads/banner_free_mode", "ads/banner_gold_rush"}},
      {"2026-12-24T10:00", {"ads/banner_card_backs", "ads/banner_free_mode", "ads/banner_season_christmas"}},
  };
  for (const Case& c : cases) {
    LaunchOtherDevice(std::string("device-") + c.now, c.now);
    std::set<std::string> seen;
    Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign\nadvance 1.5");
    seen.insert(Picture("adBanner/bannerPicture"));
    Play("tap popupTutorial/btnPlay\ntap cards[0]\ntap cards[3]\nadvance 0.5\ntap cards[1]\ntap cards[2]");
    Play("wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Home\ntap btnFreePlay\nwait-screen Freeplay");
    for (int board = 0; board < 3; ++board) {
      Play("tap btnPlay\nwait-screen APCampaign\nadvance 1.5");
      seen.insert(Picture("adBanner/bannerPicture"));
      FindAllPairs();
      Play("wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Freeplay");
    }
    EXPECT_EQ(seen, c.banners) << c.now;
  }
}

// The banner is the network's, over every screen: a popup in front of the board takes it off the
// screen until it closes, so nothing stays bright over the dimmed popup.
TEST_F(AdvertsTest, TheBannerIsOffTheScreenWhileAPopupShowsOverTheBoard) {
  FirstStart();
  Play("tap btnFreePlay\nwait-screen Freeplay\ntap btnPlay\nwait-screen APCampaign\nadvance 1.5");
  ASSERT_TRUE(Visible("adBanner/bannerPicture"));
  Play("tap btnPause\nwait-popup POPUP_IGM");
  EXPECT_FALSE(Visible("adBanner"));
  EXPECT_EQ(Tree().find("adBanner"), std::string::npos);
  Play("tap btnResume\nframes 1");
  EXPECT_TRUE(Visible("adBanner/bannerPicture"));
  FindAllPairs();
  Play("wait-popup POPUP_RESULT");
  EXPECT_FALSE(Visible("adBanner")) << "the result popup dims the board, banner and all";
  Play("tap btnOKWin\nwait-screen Freeplay");
  EXPECT_FALSE(Visible("adBanner"));
}

TEST_F(AdvertsTest, OfflineTheAdvertsAreNeverStarted) {
  LaunchGame(nullptr, [](GameOptions& options) { options.offline = true; });
  Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign\nadvance 5");
  EXPECT_EQ(Ads().objectAds, nullptr);
  EXPECT_FALSE(Visible("adBanner"));
  EXPECT_TRUE(platform::ads::AdNetwork::Current().requests().empty());
}

}  // namespace
}  // namespace pairly
