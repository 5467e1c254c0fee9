#pragma once
// An ad network provider for the shop's tests: a rewarded video loaded (or not), watched to its
// reward the moment it is played, and the count of videos watched so far in this run.
#include <functional>
#include <memory>

#include "Vastion/Ads/AdsManager.h"

namespace testsupport {

class WatchedToTheEndAds : public vastion::IBaseAds {
 public:
  bool loaded = true;
  int watched = 0;
  bool finished = false;
  std::function<void()> afterWatch;

  // A new provider behind the adverts facade.
  static WatchedToTheEndAds& Install(vastion::AdsManager& manager) {
    auto provider = std::make_unique<WatchedToTheEndAds>();
    WatchedToTheEndAds& ads = *provider;
    manager.objectAds = std::move(provider);
    return ads;
  }

  void InitAds() override {}
  void OnAdsPause() override {}
  void OnAdsResume() override {}
  void ShowBannerAds(vastion::Enums::AdsBannerSize, vastion::Enums::AdsBannerPosition) override {}
  void CloseBannerAds() override {}
  void PlayRewardedAds() override {
    if (!loaded) return;
    finished = true;
    ++watched;
    if (afterWatch) afterWatch();
  }
  void LoadRewardedAds() override {}
  bool IsRewardedAdsAvailable() const override { return loaded; }
  bool IsAdsPlaying() const override { return false; }
  void LoadInterstitialAds() override {}
  void ShowInterstitialAds() override {}
  bool IsInterstitialReady() const override { return false; }
  bool IsUserFinishedWatchedAds() const override { return finished; }
  void SetAsFinishWatch(bool val) override { finished = val; }
  int GetAdsCappingCount() const override { return watched; }
  void SetAdsOrientation(vastion::Enums::AdsOrientation) override {}
  void SetCallbackAfterWatchAds(std::function<void()> cb) override { afterWatch = std::move(cb); }
};

}  // namespace testsupport
