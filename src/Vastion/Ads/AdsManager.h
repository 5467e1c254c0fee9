#pragma once
// The one entry point for adverts: a banner on the match board, an interstitial before a
// campaign match, a rewarded video in the shop. Every call goes unchanged to the provider.
//
// With no provider — offline mode, where first loading never calls InitAds, or a build with
// both networks switched off — every call does nothing and every query answers false (or 0),
// so that a screen never has to ask first.
#include <functional>
#include <memory>

#include "Platform/Ads/SeasonWindow.h"
#include "Vastion/Ads/IBaseAds.h"
#include "Vastion/Enums.h"
#include "Vastion/Context.h"

namespace vastion {

class AdsManager : public ContextBehaviour {
 public:
  // The provider, or none.
  std::unique_ptr<IBaseAds> objectAds;

  // Chooses the provider the build settings name and starts it.
  void InitAds();

  void CloseBannerAds();
  int GetAdsCappingCount() const;
  bool IsAdsPlaying() const;
  bool IsRewardedAdsAvailable() const;
  void LoadRewardedAds();
  void OnAdsPause();
  void OnAdsResume();
  void PlayRewardedAds();
  void ShowBannerAds(Enums::AdsBannerSize size, Enums::AdsBannerPosition position);
  void LoadInterstitialAds();
  void ShowInterstitialAds();
  bool IsInterstitialAdsReady() const;
  bool IsUserFinishedWatchedAds() const;
  void SetAsFinishWatch(bool val);
  void SetAdsOrientation(Enums::AdsOrientation orientation);
  void SetCallbackAfterWatch(std::function<void()> act);

  // Both providers reach the one network of the device for these two: the banner kept off the
  // screen while a popup shows over it, and the days each season's house adverts run.
  void SetBannerHidden(bool hidden);
  void SetHouseAdSeasons(platform::ads::SeasonWindows seasons);

 private:
  // The provider of the build's choice (USE_VUNGLE, else USE_ADMOB), or none.
  std::unique_ptr<IBaseAds> MakeProvider() const;
};

}  // namespace vastion
