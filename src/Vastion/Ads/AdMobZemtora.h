#pragma once
// The primary network's provider: banners, interstitials and rewarded videos. A rewarded video
// pays (`isFinishWatch`, the per-run count, the after-watch callback) when it has run to its
// end; one closed before then pays nothing. An interstitial runs the after-watch callback when
// it closes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Platform/Ads/AdNetwork.h"
#include "Platform/Ads/BannerView.h"
#include "Vastion/Ads/IBaseAds.h"

namespace vastion {

class AdMobZemtora : public IBaseAds {
 public:
  AdMobZemtora();
  ~AdMobZemtora() override;

  void InitAds() override;
  void OnAdsPause() override {}
  void OnAdsResume() override {}
  void ShowBannerAds(Enums::AdsBannerSize size, Enums::AdsBannerPosition position) override;
  void CloseBannerAds() override;
  void PlayRewardedAds() override;
  void LoadRewardedAds() override;
  bool IsRewardedAdsAvailable() const override;
  bool IsAdsPlaying() const override { return isAdsPlaying; }
  void LoadInterstitialAds() override;
  void ShowInterstitialAds() override;
  bool IsInterstitialReady() const override;
  bool IsUserFinishedWatchedAds() const override { return isFinishWatch; }
  void SetAsFinishWatch(bool val) override { isFinishWatch = val; }
  int GetAdsCappingCount() const override { return adsCappingCount; }
  void SetAdsOrientation(Enums::AdsOrientation) override {}
  void SetCallbackAfterWatchAds(std::function<void()> cb) override { cb_afterWatch = std::move(cb); }

  // The network's banner slot for the game's size and position.
  static platform::ads::BannerSlot BannerSlotFor(Enums::AdsBannerSize size, Enums::AdsBannerPosition position);

  bool isFinishWatch = false;
  bool isAdsPlaying = false;
  bool isRewardsAdsLoaded = false;
  int adsCappingCount = 0;
  std::vector<std::string> testDevicesID;
  std::unique_ptr<platform::ads::BannerView> m_bannerView;
  std::optional<platform::ads::LoadedAd> m_rewardedAds;
  std::optional<platform::ads::LoadedAd> m_interstitialAds;
  std::function<void()> cb_afterWatch;
  std::string INTERSTITIAL_KEYWORD;
  std::string BANNER_KEYWORD;
  std::string REWARDED_KEYWORD;

 private:
  platform::ads::AdNetwork* Network() const { return m_network.get(); }
  void RunAfterWatch() const;
  void RewardEarned();
  // `action` runs only while this provider lives: the network may answer after it has gone.
  template <class F>
  auto WhileAlive(F action) {
    return [alive = m_life.Watch(), action = std::move(action)](auto&&... args) {
      if (!alive.expired()) action(std::forward<decltype(args)>(args)...);
    };
  }

  engine::Ref<platform::ads::AdNetwork> m_network;
  engine::TaskHandle m_rewardedLoad;
  engine::TaskHandle m_interstitialLoad;
  engine::LifeToken m_life;
};

}  // namespace vastion
