#pragma once
// A banner as the networks offer it: made for an ad unit and a slot, loaded with a request,
// and shown as soon as it has loaded. Taken down when this object goes.
#include <functional>
#include <memory>
#include <string>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Platform/Ads/AdNetwork.h"
#include "Platform/Ads/BannerSlot.h"
#include "Platform/Ads/BannerStrip.h"

namespace platform::ads {

class BannerView {
 public:
  BannerView(std::string unit, BannerSlot slot);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;
  ~BannerView();

  void LoadAd(std::set<std::string> keywords);
  bool shown() const { return m_strip != nullptr; }
  const BannerSlot& slot() const { return m_slot; }

  std::function<void()> onLoaded;
  std::function<void(const AdError&)> onLoadFailed;
  std::function<void()> onImpression;
  std::function<void(const AdValue&)> onPaid;

 private:
  void Loaded(std::optional<LoadedAd> ad, const AdError& error);

  std::string m_unit;
  BannerSlot m_slot;
  engine::Ref<AdNetwork> m_network;
  engine::TaskHandle m_load;
  std::unique_ptr<BannerStrip> m_strip;
};

}  // namespace platform::ads
