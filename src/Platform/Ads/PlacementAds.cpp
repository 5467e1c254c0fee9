/*
 * Keeps rewarded adverts and banners by placement name and turns the network's answers into one
 * shared set of handlers. A rewarded advert moves from m_loads, while its load runs, to m_ready,
 * and leaves that when it is played. Banners are views owned here, made by LoadBanner and filled
 * by ShowBanner. Most calls first ask IsInitialized, which also answers false once the network has
 * gone, so the code after it can use m_network directly.
 */
#include "Platform/Ads/PlacementAds.h"

#include <utility>

namespace platform::ads {

PlacementAds::PlacementAds() : m_network(&AdNetwork::Current()) {}

PlacementAds::~PlacementAds() {
  if (AdNetwork* network = m_network.get()) {
    // The load callbacks capture this object's address, so none may be left to run after it.
    for (const auto& [placement, load] : m_loads) network->CancelLoad(load);
  }
}

void PlacementAds::SetMinimumDiskSpace(std::int64_t forInit, std::int64_t forAd) {
  if (AdNetwork* network = m_network.get()) network->SetMinimumDiskSpace(forInit, forAd);
}

void PlacementAds::Init(const std::string& appId) {
  AdNetwork* network = m_network.get();
  if (network == nullptr) return;
  Log("init " + appId);
  network->Initialize([this](const std::string&) {
    if (onInitialize) onInitialize();
  });
}

bool PlacementAds::IsInitialized() const {
  const AdNetwork* network = m_network.get();
  return network != nullptr && network->IsInitialized();
}

void PlacementAds::LoadAd(const std::string& placement) {
  if (!IsInitialized()) return;
  AdNetwork& network = *m_network;
  // One load per placement: a second request replaces the first, whose answer would otherwise
  // clear the new handle in Loaded.
  if (auto running = m_loads.find(placement); running != m_loads.end()) network.CancelLoad(running->second);
  m_loads[placement] = network.Load({AdFormat::Rewarded, placement, {}}, [this, placement](std::optional<LoadedAd> ad, const AdError& error) {
    Loaded(placement, std::move(ad), error);
  });
}

void PlacementAds::Loaded(const std::string& placement, std::optional<LoadedAd> ad, const AdError& error) {
  m_loads.erase(placement);
  if (!ad) {
    Log("load of " + placement + " failed: " + error.message);
    return;
  }
  // An advert already waiting for this placement is replaced. A failed load returns above and
  // leaves the waiting one ready.
  m_ready[placement] = std::move(*ad);
  if (onPlayabilityChanged) onPlayabilityChanged(placement, true);
}

bool PlacementAds::IsAdvertAvailable(const std::string& placement) const {
  if (!IsInitialized()) return false;
  auto ready = m_ready.find(placement);
  // Having an advert is not enough: the network is asked as well whether it can still be shown.
  return ready != m_ready.end() && m_network->CanShow(ready->second);
}

void PlacementAds::PlayAd(const std::string& placement, const std::map<std::string, int>& options) {
  if (!IsInitialized()) return;
  // Kept even when no advert turns out to be ready, so lastPlayOptions tells of the last attempt
  // on an initialized network.
  m_lastOptions = options;
  auto ready = m_ready.find(placement);
  if (ready == m_ready.end()) {
    Log("no advert ready for " + placement);
    return;
  }
  // Taken out of m_ready before the handler hears of it, so that IsAdvertAvailable already answers
  // false inside the handler, and an advert loaded from there is not erased afterwards.
  LoadedAd ad = std::move(ready->second);
  m_ready.erase(ready);
  if (onPlayabilityChanged) onPlayabilityChanged(placement, false);
  ShowEvents events;
  // The events can outlive this object, so each checks the token before touching any member.
  const auto alive = m_life.Watch();
  events.opened = [this, alive, placement] {
    if (!alive.expired() && onAdStart) onAdStart(placement);
  };
  // A failed show also ends in onAdFinished, with false, so a caller waiting for the end of a play
  // is not left hanging.
  events.failedToShow = [this, alive, placement](const AdError& error) {
    if (alive.expired()) return;
    Log("play of " + placement + " failed: " + error.message);
    if (onAdFinished) onAdFinished(placement, false);
  };
  events.closed = [this, alive, placement](bool completed) {
    if (!alive.expired() && onAdFinished) onAdFinished(placement, completed);
  };
  m_network->Show(ad, std::move(events));
}

void PlacementAds::LoadBanner(const std::string& placement, BannerSlot slot) {
  if (!IsInitialized()) return;
  // Only makes the view; nothing is requested until ShowBanner. A view already under this
  // placement is destroyed, which cancels its load and takes its strip down.
  m_banners[placement] = std::make_unique<BannerView>(placement, slot);
}

void PlacementAds::ShowBanner(const std::string& placement) {
  if (!IsInitialized()) return;
  auto banner = m_banners.find(placement);
  if (banner == m_banners.end()) return;
  // Capturing this is sound because m_banners owns the view, and the view cancels its load when it
  // is destroyed.
  banner->second->onLoadFailed = [this, placement](const AdError& error) { Log("banner " + placement + ": " + error.message); };
  banner->second->LoadAd({});
}

void PlacementAds::CloseBanner(const std::string& placement) {
  if (!IsInitialized()) return;
  m_banners.erase(placement);
}

void PlacementAds::OnPause() {
  if (IsInitialized()) m_network->Pause();
}

void PlacementAds::OnResume() {
  if (IsInitialized()) m_network->Resume();
}

void PlacementAds::Log(const std::string& line) const {
  if (m_logging && onLog) onLog(line);
}

}  // namespace platform::ads
