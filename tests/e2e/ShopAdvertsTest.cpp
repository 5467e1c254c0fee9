// The shop's free tab online with the real advert provider and the stand-in ad network, through
// the real screens and the real service in this process: the entry says what a video pays, a
// video watched to its end pays its gold once, one closed early pays nothing and says so, the next
// video loads as soon as one is used, and ten paid videos end the offer for the run; a callback
// another screen left behind is not run, and a reward left unclaimed is offered again.
#include <string>

#include "Scripts/GameVariables.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hermes/Hermes.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

constexpr const char* kEntry = "contentList/content/videoAds";

class ShopAdvertsTest : public e2e::OnlineGameTest {
 protected:
  void SetUp() override {
    OnlineGameTest::SetUp();
    ads.fill = 1;
    ads.videoSeconds = 2;
  }
  vastion::AdsManager& Ads() { return context->ads(); }
  bool RewardOffered() { return IsPopupOpen(std::string(GameVariables::POPUP_ADS_REWARD)); }

  // From home, once its video has loaded: the shop's free tab.
  void OpenFreeTab() { Play("advance 1.5\ntap btnShop\nwait-screen Shop\ntap rbFree"); }
  // The free tab's video to its end, and its countdown on the way.
  void WatchToTheEnd() {
    Play("tap videoAds/btnBuy\nframes 1");
    ASSERT_TRUE(Visible("adOverlay/adPicture"));
    EXPECT_EQ(Text("adOverlay/txtAdCountdown"), "2");
    Play("advance 2.1\ntap btnCloseAd\nwait-popup POPUP_ADS_REWARD");
  }
  void Claim() {
    Play("tap popupAdsReward/btnClaim");
    ASSERT_TRUE(FramesUntil([this] { return !context->gaia().IsAnyPopupOpen(); }));
  }
  // One whole round from home: the free tab, a video to its end, the claim, home again.
  void EarnOnce() {
    OpenFreeTab();
    ASSERT_TRUE(Visible(kEntry)) << Ads().GetAdsCappingCount() << " paid so far";
    WatchToTheEnd();
    Claim();
    Play("back\nwait-screen Home");
  }
};

TEST_F(ShopAdvertsTest, AVideoWatchedToItsEndPaysItsGoldOnceEvenAcrossARestart) {
  FirstStart();
  const std::int32_t gold = ServiceBalance("GD");
  OpenFreeTab();
  ASSERT_TRUE(Visible(kEntry));
  EXPECT_EQ(Text("videoAds/txtContent"), "Reward: 70 gold");
  WatchToTheEnd();
  EXPECT_EQ(Text("popupAdsReward/txtValue"), "70");
  EXPECT_FALSE(Visible(kEntry)) << "the video is used";
  Claim();
  const std::int32_t paid = gold + GameVariables::ADS_REWARDS;
  EXPECT_EQ(ServiceBalance("GD"), paid);
  EXPECT_EQ(Text("Shop/txtGold"), std::to_string(paid));
  EXPECT_EQ(Ads().GetAdsCappingCount(), 1);
  // The claim is not there to press again; the next video is loaded at once and offered
  // without leaving the shop.
  EXPECT_FALSE(driver->RunLine("tap popupAdsReward/btnClaim").ok);
  EXPECT_TRUE(FramesUntil([this] { return Visible(kEntry); }));
  EXPECT_FALSE(Visible("Shop/txtEmpty"));
  Play("frames 30");
  EXPECT_FALSE(RewardOffered());
  EXPECT_EQ(ServiceBalance("GD"), paid);

  Restart();
  Play("tap btnShop\nwait-screen Shop\nframes 5");
  EXPECT_FALSE(RewardOffered());
  EXPECT_EQ(ServiceBalance("GD"), paid);
  EXPECT_EQ(Text("Shop/txtGold"), std::to_string(paid));
}

// A claim made while the service is down shows the error and keeps the reward: once the service
// is back, the same reward pays its gold, once.
TEST_F(ShopAdvertsTest, AClaimWhileTheServiceIsDownKeepsTheRewardUntilItPays) {
  FirstStart();
  const std::int32_t gold = ServiceBalance("GD");
  OpenFreeTab();
  WatchToTheEnd();
  StopService();
  Play("tap popupAdsReward/btnClaim");
  ASSERT_TRUE(FramesUntil([this] { return context->pandora().IsOwnPopupErrorShown(); }));
  RestartService();
  Play("tap popupErrorBackend/btnRetry");
  ASSERT_TRUE(FramesUntil([this] { return !context->pandora().IsOwnPopupErrorShown(); }));
  ASSERT_TRUE(FramesUntil([this] { return context->pandora().m_status == 0; }));
  EXPECT_TRUE(RewardOffered()) << "the reward is still there to claim";
  EXPECT_EQ(ServiceBalance("GD"), gold);
  Claim();
  EXPECT_EQ(ServiceBalance("GD"), gold + GameVariables::ADS_REWARDS);
  Play("frames 30");
  EXPECT_FALSE(RewardOffered());
  EXPECT_EQ(ServiceBalance("GD"), gold + GameVariables::ADS_REWARDS);
}

// The back key pressed while the claim's grant runs neither pays twice nor leaves the reward
// to be claimed again on the next visit.
TEST_F(ShopAdvertsTest, TheBackKeyDuringTheClaimPaysOnce) {
  FirstStart();
  const std::int32_t gold = ServiceBalance("GD");
  OpenFreeTab();
  WatchToTheEnd();
  Play("tap popupAdsReward/btnClaim");
  for (int i = 0; i < 20 && engine->activeScene() == "Shop"; ++i) Play("back\nframes 1");
  PassTheHold();
  ASSERT_TRUE(FramesUntil([this] { return context->pandora().m_status == 0; }));
  Play("frames 5");
  EXPECT_EQ(ServiceBalance("GD"), gold + GameVariables::ADS_REWARDS);
  if (engine->activeScene() != "Shop") Play("wait-screen Home\ntap btnShop\nwait-screen Shop");
  Play("frames 5");
  EXPECT_FALSE(RewardOffered()) << "claimed already";
  EXPECT_EQ(ServiceBalance("GD"), gold + GameVariables::ADS_REWARDS);
}

TEST_F(ShopAdvertsTest, AVideoClosedEarlyPaysNothingAndIsNotCounted) {
  FirstStart();
  const std::int32_t gold = ServiceBalance("GD");
  OpenFreeTab();
  Play("tap videoAds/btnBuy\nadvance 1\ntap btnCloseAd\nframes 5");
  EXPECT_FALSE(Visible("adOverlay"));
  EXPECT_FALSE(RewardOffered());
  EXPECT_EQ(Ads().GetAdsCappingCount(), 0);
  EXPECT_FALSE(Visible(kEntry)) << "the video is used";
  // Closed early, the shop says so rather than nothing.
  EXPECT_TRUE(Visible("Shop/note"));
  EXPECT_EQ(Text("Shop/note/txtNote"), "Video closed before the end: no reward.");
  EXPECT_FALSE(Visible("Shop/note/imgNoteEG"));
  Play("advance 5");
  EXPECT_EQ(ServiceBalance("GD"), gold);
  EXPECT_EQ(Text("Shop/txtGold"), std::to_string(gold));
  EXPECT_FALSE(Visible("Shop/note")) << "the note goes after a while";
  EXPECT_TRUE(Visible(kEntry)) << "the next video loaded without leaving the shop";
  // And it plays to its end, paying once.
  WatchToTheEnd();
  Claim();
  EXPECT_EQ(ServiceBalance("GD"), gold + GameVariables::ADS_REWARDS);
}

TEST_F(ShopAdvertsTest, TenPaidVideosEndTheOfferForTheRunAndANewRunOffersItAgain) {
  FirstStart();
  const std::int32_t gold = ServiceBalance("GD");
  const int cap = vastion::GameSettings::CAPPING_ADS_PER_SESSION;
  for (int paid = 1; paid <= cap; ++paid) {
    EarnOnce();
    ASSERT_EQ(ServiceBalance("GD"), gold + paid * GameVariables::ADS_REWARDS) << paid;
  }
  EXPECT_EQ(Ads().GetAdsCappingCount(), cap);
  // An eleventh video is loaded at home, but the shop does not offer it.
  OpenFreeTab();
  EXPECT_TRUE(Ads().IsRewardedAdsAvailable());
  EXPECT_FALSE(Visible(kEntry));
  EXPECT_FALSE(driver->RunLine("tap videoAds/btnBuy").ok);
  EXPECT_EQ(ServiceBalance("GD"), gold + cap * GameVariables::ADS_REWARDS);

  Restart();
  EarnOnce();
  EXPECT_EQ(ServiceBalance("GD"), gold + (cap + 1) * GameVariables::ADS_REWARDS);
  EXPECT_EQ(Ads().GetAdsCappingCount(), 1);
}

TEST_F(ShopAdvertsTest, TheShopsVideoRunsNoCallbackAnotherScreenLeftBehind) {
  FirstStart();
  // Left behind by a screen before (the start popup's interstitial): the shop must not run it.
  bool staleCallbackRan = false;
  Ads().SetCallbackAfterWatch([&staleCallbackRan] { staleCallbackRan = true; });
  const std::int32_t gold = ServiceBalance("GD");
  OpenFreeTab();
  ASSERT_TRUE(Visible(kEntry));
  EXPECT_EQ(Text("videoAds/txtTitleAds"), context->hermes().GetString("SHOP_ADS_TITLE"));
  WatchToTheEnd();
  EXPECT_FALSE(staleCallbackRan);
  EXPECT_EQ(Text("popupAdsReward/txtValue"), "70");
  Claim();
  EXPECT_EQ(ServiceBalance("GD"), gold + GameVariables::ADS_REWARDS);
  EXPECT_EQ(Text("Shop/txtGold"), std::to_string(gold + GameVariables::ADS_REWARDS));
  EXPECT_FALSE(Ads().IsUserFinishedWatchedAds());
  // Claimed once: the popup does not come back, and no second grant follows.
  Play("frames 30");
  EXPECT_FALSE(RewardOffered());
  EXPECT_EQ(ServiceBalance("GD"), gold + GameVariables::ADS_REWARDS);
}

TEST_F(ShopAdvertsTest, AnUnclaimedRewardIsOfferedAsSoonAsTheShopShows) {
  FirstStart();
  Ads().SetAsFinishWatch(true);  // watched, and not claimed before the shop was left
  Play("frames 5");
  EXPECT_FALSE(context->gaia().IsAnyPopupOpen());  // only the shop pays it
  Play("tap btnShop\nwait-screen Shop\nwait-popup POPUP_ADS_REWARD");
  // The claim is the way on: closed, it comes back in the next frame.
  Play("back\nframes 2");
  EXPECT_TRUE(RewardOffered());
}

}  // namespace
}  // namespace pairly
