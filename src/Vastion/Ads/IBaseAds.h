#pragma once
// What an ad network provider offers the adverts facade: a banner, an interstitial and a
// rewarded video, with the flags the shop and the start popup read. One provider stands
// behind `AdsManager`; which one is a build setting.
#include <functional>

#include "Vastion/Enums.h"

namespace vastion {

class IBaseAds {
 public:
  IBaseAds() = default;
  IBaseAds(const IBaseAds&) = delete;
  IBaseAds& operator=(const IBaseAds&) = delete;
  virtual ~IBaseAds() = default;

  // Starts the network's SDK and resets the provider's state.
  virtual void InitAds() = 0;
  // The application is paused / resumes while an advert plays.
  virtual void OnAdsPause() = 0;
  virtual void OnAdsResume() = 0;
  virtual void ShowBannerAds(Enums::AdsBannerSize size, Enums::AdsBannerPosition position) = 0;
  virtual void CloseBannerAds() = 0;
  virtual void PlayRewardedAds() = 0;
  virtual void LoadRewardedAds() = 0;
  virtual bool IsRewardedAdsAvailable() const = 0;
  // A rewarded video is on screen.
  virtual bool IsAdsPlaying() const = 0;
  virtual void LoadInterstitialAds() = 0;
  virtual void ShowInterstitialAds() = 0;
  virtual bool IsInterstitialReady() const = 0;
  // The last rewarded video was watched to its reward and the reward is not yet handed out.
  virtual bool IsUserFinishedWatchedAds() const = 0;
  virtual void SetAsFinishWatch(bool val) = 0;
  // Rewarded videos watched to their reward since InitAds.
  virtual int GetAdsCappingCount() const = 0;
  virtual void SetAdsOrientation(Enums::AdsOrientation orientation) = 0;
  // Run after a rewarded video has paid out or an interstitial has closed; may be empty.
  virtual void SetCallbackAfterWatchAds(std::function<void()> cb) = 0;
};

}  // namespace vastion
