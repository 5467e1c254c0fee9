/*
 * Loads one banner at a time and puts it up as soon as it arrives; the load's callback captures
 * this object's address, so a new request and the destructor both cancel the load still running.
 */
#include "Platform/Ads/BannerView.h"

#include <utility>

namespace platform::ads {

BannerView::BannerView(std::string unit, BannerSlot slot)
    : m_unit(std::move(unit)), m_slot(slot), m_network(&AdNetwork::Current()) {}

BannerView::~BannerView() {
  if (AdNetwork* network = m_network.get()) network->CancelLoad(m_load);
}

void BannerView::LoadAd(std::set<std::string> keywords) {
  AdNetwork* network = m_network.get();
  if (network == nullptr) return;
  network->CancelLoad(m_load);
  m_load = network->Load({AdFormat::Banner, m_unit, std::move(keywords)},
                         [this](std::optional<LoadedAd> ad, const AdError& error) { Loaded(std::move(ad), error); });
}

void BannerView::Loaded(std::optional<LoadedAd> ad, const AdError& error) {
  m_load = {};
  if (!ad) {
    if (onLoadFailed) onLoadFailed(error);
    return;
  }
  // The old strip goes before the new one is made, so the two never coexist; a failed load has
  // returned above and leaves the old one up.
  m_strip.reset();
  m_strip = std::make_unique<BannerStrip>(ad->creative, m_slot);
  ad->shown = true;
  if (onLoaded) onLoaded();
  if (onImpression) onImpression();
  if (onPaid) onPaid(AdValue{});
}

}  // namespace platform::ads
