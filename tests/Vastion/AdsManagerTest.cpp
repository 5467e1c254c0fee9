// The adverts facade: with no provider every call does nothing and every query answers no;
// with one, each call reaches the provider unchanged.
#include "Vastion/Ads/AdsManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Support/FrameworkFixture.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"

namespace vastion {
namespace {

using Enums::AdsBannerPosition;
using Enums::AdsBannerSize;
using Enums::AdsOrientation;

// A provider that writes down every call and answers yes to every query.
class RecordingAds : public IBaseAds {
 public:
  // Points at the fixture's list and does not own it, so the list must outlive the last call to
  // this provider. Being a pointer, it also lets the const queries record themselves.
  std::vector<std::string>* calls;
  // Set to false to make IsAdsPlaying answer no; the call is written down all the same, because
  // Answer runs first.
  bool playing = true;
  std::function<void()> afterWatch;
  explicit RecordingAds(std::vector<std::string>* out) : calls(out) {}

  void InitAds() override { calls->push_back("InitAds"); }
  void OnAdsPause() override { calls->push_back("OnAdsPause"); }
  void OnAdsResume() override { calls->push_back("OnAdsResume"); }
  void ShowBannerAds(AdsBannerSize size, AdsBannerPosition position) override {
    // Enums are written as their numbers, so MREC_SIZE at BOTTOM_RIGHT reads "ShowBannerAds 3 6".
    calls->push_back("ShowBannerAds " + std::to_string(static_cast<int>(size)) + " " +
                     std::to_string(static_cast<int>(position)));
  }
  void CloseBannerAds() override { calls->push_back("CloseBannerAds"); }
  void PlayRewardedAds() override { calls->push_back("PlayRewardedAds"); }
  void LoadRewardedAds() override { calls->push_back("LoadRewardedAds"); }
  bool IsRewardedAdsAvailable() const override { return Answer("IsRewardedAdsAvailable"); }
  bool IsAdsPlaying() const override { return Answer("IsAdsPlaying") && playing; }
  void LoadInterstitialAds() override { calls->push_back("LoadInterstitialAds"); }
  void ShowInterstitialAds() override { calls->push_back("ShowInterstitialAds"); }
  bool IsInterstitialReady() const override { return Answer("IsInterstitialReady"); }
  bool IsUserFinishedWatchedAds() const override { return Answer("IsUserFinishedWatchedAds"); }
  void SetAsFinishWatch(bool val) override { calls->push_back(std::string("SetAsFinishWatch ") + (val ? "1" : "0")); }
  // 7 is neither 0 nor 1, so a test can tell that the number itself came through and not just a
  // yes.
  int GetAdsCappingCount() const override { return Answer("GetAdsCappingCount") ? 7 : 0; }
  void SetAdsOrientation(AdsOrientation orientation) override {
    calls->push_back("SetAdsOrientation " + std::to_string(static_cast<int>(orientation)));
  }
  void SetCallbackAfterWatchAds(std::function<void()> cb) override {
    calls->push_back("SetCallbackAfterWatchAds");
    afterWatch = std::move(cb);
  }

 private:
  bool Answer(const char* name) const {
    calls->push_back(name);
    return true;
  }
};

class AdsManagerTest : public testsupport::FrameworkFixture {
 protected:
  AdsManager& Ads() { return framework->ads(); }
  RecordingAds& UseRecorder() {
    auto provider = std::make_unique<RecordingAds>(&calls);
    RecordingAds& ref = *provider;
    Ads().objectAds = std::move(provider);
    return ref;
  }
  // Every operation of the facade once, in its interface order.
  void CallEverything() {
    AdsManager& ads = Ads();
    ads.OnAdsPause();
    ads.OnAdsResume();
    ads.ShowBannerAds(AdsBannerSize::MREC_SIZE, AdsBannerPosition::BOTTOM_RIGHT);
    ads.CloseBannerAds();
    ads.PlayRewardedAds();
    ads.LoadRewardedAds();
    answers.push_back(ads.IsRewardedAdsAvailable());
    answers.push_back(ads.IsAdsPlaying());
    ads.LoadInterstitialAds();
    ads.ShowInterstitialAds();
    answers.push_back(ads.IsInterstitialAdsReady());
    answers.push_back(ads.IsUserFinishedWatchedAds());
    ads.SetAsFinishWatch(true);
    answers.push_back(ads.GetAdsCappingCount() != 0);
    ads.SetAdsOrientation(AdsOrientation::LANDSCAPE);
    ads.SetCallbackAfterWatch([this] { ++afterWatchRuns; });
  }

  std::vector<std::string> calls;
  std::vector<bool> answers;
  int afterWatchRuns = 0;
};

TEST_F(AdsManagerTest, WithoutAProviderEveryCallDoesNothingAndEveryQueryAnswersNo) {
  // The premise of the test: a facade that nobody has started has no provider.
  ASSERT_EQ(Ads().objectAds, nullptr);
  EXPECT_NO_FATAL_FAILURE(CallEverything());
  EXPECT_EQ(answers, std::vector<bool>(5, false));
  EXPECT_EQ(Ads().GetAdsCappingCount(), 0);
  // The callback was handed to a facade with no provider, and it must not be run on the spot
  // instead.
  EXPECT_EQ(afterWatchRuns, 0);
}

TEST_F(AdsManagerTest, WithBothNetworksSwitchedOffInitAdsFindsNoProviderAndStaysHarmless) {
  GameSettings::USE_ADMOB = false;
  GameSettings::USE_VUNGLE = false;
  Ads().InitAds();
  // Put back straight after InitAds has read it, because the switch is static and this fixture's
  // TearDown does not restore it.
  GameSettings::USE_ADMOB = true;
  EXPECT_EQ(Ads().objectAds, nullptr);
  CallEverything();
  EXPECT_EQ(answers, std::vector<bool>(5, false));
}

TEST_F(AdsManagerTest, EveryCallReachesTheProviderUnchanged) {
  RecordingAds& provider = UseRecorder();
  CallEverything();
  // The order is that of CallEverything. Two names change on the way: IsInterstitialAdsReady
  // arrives as IsInterstitialReady, and SetCallbackAfterWatch as SetCallbackAfterWatchAds.
  const std::vector<std::string> expected{"OnAdsPause",
                                          "OnAdsResume",
                                          "ShowBannerAds 3 6",
                                          "CloseBannerAds",
                                          "PlayRewardedAds",
                                          "LoadRewardedAds",
                                          "IsRewardedAdsAvailable",
                                          "IsAdsPlaying",
                                          "LoadInterstitialAds",
                                          "ShowInterstitialAds",
                                          "IsInterstitialReady",
                                          "IsUserFinishedWatchedAds",
                                          "SetAsFinishWatch 1",
                                          "GetAdsCappingCount",
                                          "SetAdsOrientation 2",
                                          "SetCallbackAfterWatchAds"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(answers, std::vector<bool>(5, true));
  // Asked after calls has been compared, because this query adds one more entry to it.
  EXPECT_EQ(Ads().GetAdsCappingCount(), 7);
  ASSERT_TRUE(provider.afterWatch);
  // The test plays the provider's part and runs what it was given. The count going from 0 to 1
  // shows that it is the caller's own callback.
  provider.afterWatch();
  EXPECT_EQ(afterWatchRuns, 1);
}

TEST_F(AdsManagerTest, PausingTheApplicationPausesAPlayingAdvertAndResumingResumesIt) {
  framework->gaia().Init();
  Ads().InitAds();
  RecordingAds& provider = UseRecorder();
  engine->NotifyPause(true);
  engine->NotifyPause(false);
  provider.playing = false;
  engine->NotifyPause(true);
  auto count = [&](const char* name) { return std::count(calls.begin(), calls.end(), name); };
  EXPECT_EQ(count("OnAdsPause"), 1);
  EXPECT_EQ(count("OnAdsResume"), 1);
}

TEST_F(AdsManagerTest, WithoutAProviderPausingTheApplicationTouchesNoAdvert) {
  // Offline: first loading never starts the adverts.
  framework->gaia().Init();
  EXPECT_NO_FATAL_FAILURE(engine->NotifyPause(true));
  EXPECT_NO_FATAL_FAILURE(engine->NotifyFocus(false));
  EXPECT_FALSE(Ads().IsAdsPlaying());
}

}  // namespace
}  // namespace vastion
