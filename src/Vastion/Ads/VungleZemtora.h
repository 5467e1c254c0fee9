#pragma once
// The secondary network's provider: banners and rewarded videos by placement, no
// interstitials. A rewarded video pays (`isFinishWatch`, the per-run count) when the network
// reports it finished with the whole video seen; no after-watch callback ever runs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Platform/Ads/PlacementAds.h"
#include "Vastion/Ads/IBaseAds.h"

namespace vastion {

class Calliope;

class VungleZemtora : public IBaseAds {
 public:
  static constexpr std::int64_t MIN_DISK_SPACE = 54525952;  // 52 MiB
  // The network's play-option values for the orientation.
  static constexpr int OrientationAutoRotate = 5;
  static constexpr int OrientationPortrait = 1;
  static constexpr int OrientationLandscape = 4;

  // `audio`: the game's sound, stopped while an advert plays.
  explicit VungleZemtora(Calliope& audio) : m_audio(audio) {}

  void InitAds() override;
  void OnAdsPause() override;
  void OnAdsResume() override;
  void ShowBannerAds(Enums::AdsBannerSize size, Enums::AdsBannerPosition position) override;
  void CloseBannerAds() override;
  void PlayRewardedAds() override;
  void LoadRewardedAds() override;
  bool IsRewardedAdsAvailable() const override;
  bool IsAdsPlaying() const override { return isAdsPlaying; }
  void LoadInterstitialAds() override {}
  void ShowInterstitialAds() override {}
  bool IsInterstitialReady() const override { return false; }
  bool IsUserFinishedWatchedAds() const override { return isFinishWatch; }
  void SetAsFinishWatch(bool val) override { isFinishWatch = val; }
  int GetAdsCappingCount() const override { return adsCappingCount; }
  void SetAdsOrientation(Enums::AdsOrientation orientation) override;
  void SetCallbackAfterWatchAds(std::function<void()>) override {}

  static platform::ads::BannerSlot BannerSlotFor(Enums::AdsBannerSize size, Enums::AdsBannerPosition position);
  // The network's SDK, once InitAds has made it.
  platform::ads::PlacementAds* sdk() const { return m_sdk.get(); }

  bool isFinishWatch = false;
  bool isAdsPlaying = false;
  int adsCappingCount = 0;
  std::map<std::string, int> optionsAds;
  std::string appID;
  std::string bannerID;
  std::string rewardVideoID;

 private:
  Calliope& m_audio;
  // The SDK, when it has been made and has initialized.
  platform::ads::PlacementAds* Ready() const;
  void RegisterHandlers();
  void OnAdStart(const std::string& placement);
  void OnAdFinished(const std::string& placement, bool completedView);

  std::unique_ptr<platform::ads::PlacementAds> m_sdk;
};

}  // namespace vastion
