#pragma once
// The secondary network's SDK shape over the same ad network: adverts named by placement
// identifiers, one set of event handlers for every placement, banners loaded and shown by
// placement, and the application's pause and resume told to it. Every call does nothing (or
// answers false) before Init.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Core/Ref.h"
#include "Platform/Ads/AdNetwork.h"
#include "Platform/Ads/BannerSlot.h"
#include "Platform/Ads/BannerView.h"

namespace platform::ads {

class PlacementAds {
 public:
  PlacementAds();
  PlacementAds(const PlacementAds&) = delete;
  PlacementAds& operator=(const PlacementAds&) = delete;
  ~PlacementAds();

  std::function<void()> onInitialize;
  std::function<void(const std::string& placement)> onAdStart;
  std::function<void(const std::string& placement, bool completedView)> onAdFinished;
  std::function<void(const std::string& placement, bool playable)> onPlayabilityChanged;
  std::function<void(const std::string& line)> onLog;

  void SetMinimumDiskSpace(std::int64_t forInit, std::int64_t forAd);
  void SetLogEnable(bool enable) { m_logging = enable; }
  void Init(const std::string& appId);
  bool IsInitialized() const;

  // A rewarded placement.
  void LoadAd(const std::string& placement);
  bool IsAdvertAvailable(const std::string& placement) const;
  void PlayAd(const std::string& placement, const std::map<std::string, int>& options);
  // The options the last play was given.
  const std::map<std::string, int>& lastPlayOptions() const { return m_lastOptions; }

  void LoadBanner(const std::string& placement, BannerSlot slot);
  void ShowBanner(const std::string& placement);
  void CloseBanner(const std::string& placement);

  void OnPause();
  void OnResume();

 private:
  void Log(const std::string& line) const;
  void Loaded(const std::string& placement, std::optional<LoadedAd> ad, const AdError& error);

  engine::Ref<AdNetwork> m_network;
  bool m_logging = false;
  std::map<std::string, LoadedAd> m_ready;
  std::map<std::string, engine::TaskHandle> m_loads;
  std::map<std::string, std::unique_ptr<BannerView>> m_banners;
  std::map<std::string, int> m_lastOptions;
  // The advert on the screen may close after this SDK has gone.
  engine::LifeToken m_life;
};

}  // namespace platform::ads
