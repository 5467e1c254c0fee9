#include "Platform/Ads/AdNetwork.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "Engine/Engine.h"
#include "Engine/Time/Time.h"

namespace platform::ads {

AdNetwork& AdNetwork::Current() {
  engine::Engine& engine = engine::Engine::Current();
  if (auto* found = engine.world().FindComponent<AdNetwork>()) return *found;
  auto element = std::make_unique<engine::Element>("AdNetwork");
  element->MarkDontDestroyOnLoad();
  auto& network = element->AddComponent<AdNetwork>();
  engine.world().AttachRoot(std::move(element));
  return network;
}

void AdNetwork::SetMinimumDiskSpace(std::int64_t forInit, std::int64_t forAd) {
  m_diskForInit = forInit;
  m_diskForAd = forAd;
}

void AdNetwork::Initialize(std::function<void(const std::string& status)> done) {
  m_initialized = true;
  if (!done) return;
  // The callback is a parameter, not a capture, because parameters live in the coroutine's frame
  // while the lambda object is gone after this statement.
  StartCoroutine([](std::function<void(const std::string&)> report) -> engine::Task {
    co_await engine::NextFrame{};
    report("Ready");
  }(std::move(done)));
}

engine::TaskHandle AdNetwork::Load(AdRequest request, LoadDone done) {
  m_requests.push_back(request);
  return StartCoroutine(Answer(std::move(request), std::move(done)));
}

void AdNetwork::CancelLoad(engine::TaskHandle load) {
  if (load.valid()) StopCoroutine(load);
}

engine::Task AdNetwork::Answer(AdRequest request, LoadDone done) {
  co_await engine::WaitSeconds{std::max(0.0, settings.latencySeconds)};
  if (settings.failure == AdFailure::Load) {
    done(std::nullopt, AdError{AdError::NetworkError, "Network error: the advert server for " + request.unit + " cannot be reached"});
    co_return;
  }
  if (!Filled()) {
    done(std::nullopt, AdError{AdError::NoFill, "No fill: no advert for " + request.unit});
    co_return;
  }
  // The device's date: an advert speaks of what the player's calendar shows.
  std::optional<HouseAd> creative = m_catalog.Next(request.format, engine::Time::LocalNow());
  if (!creative) {
    done(std::nullopt, AdError{AdError::NoFill, "No fill: no advert runs today for " + request.unit});
    co_return;
  }
  done(LoadedAd{std::move(*creative), ++m_loads, false}, AdError{});
}

void AdNetwork::SetBannersHidden(bool hidden) {
  m_bannersHidden = hidden;
  std::erase_if(m_banners, [](const engine::Ref<engine::Element>& strip) { return strip.get() == nullptr; });
  for (const auto& strip : m_banners) strip->SetActive(!hidden);
}

void AdNetwork::AddBanner(engine::Element& strip) {
  strip.SetActive(!m_bannersHidden);
  m_banners.emplace_back(&strip);
}

bool AdNetwork::Filled() {
  // Spread evenly: a fill of 0.25 answers every fourth load, the fourth first.
  m_fillCredit += std::clamp(settings.fill, 0.0, 1.0);
  // The tolerance absorbs rounding: 0.1 added ten times comes out just below 1.
  if (m_fillCredit < 1 - 1e-9) return false;
  // The remainder is carried over: a fill of 0.75 misses the first load, then fills three with
  // 0.5, 0.25 and 0 left.
  m_fillCredit -= 1;
  return true;
}

bool AdNetwork::CanShow(const LoadedAd& ad) const { return !ad.shown && ad.serial != 0 && showing() == nullptr; }

FullScreenAd* AdNetwork::showing() const {
  // A closed advert is gone for the player, though its element lasts to the end of the frame.
  FullScreenAd* ad = m_showing.get();
  return ad != nullptr && !ad->closed() ? ad : nullptr;
}

void AdNetwork::Show(LoadedAd& ad, ShowEvents events) {
  AdError refused;
  if (ad.shown) {
    refused = {AdError::AlreadyShown, "The advert has already been shown"};
  } else if (showing() != nullptr) {
    refused = {AdError::InternalError, "Another advert is on the screen"};
  } else if (settings.failure == AdFailure::Show) {
    refused = {AdError::InternalError, "The advert could not be shown"};
  } else {
    ad.shown = true;
    FullScreenAd& shown = FullScreenAd::Open(ad.creative, settings.videoSeconds, std::move(events));
    m_showing = &shown;
    if (m_toldPaused) shown.SetToldPaused(true);
    return;
  }
  // The events are moved from only on the successful path, which has returned, so the callback is
  // still intact here.
  if (events.failedToShow) events.failedToShow(refused);
}

void AdNetwork::Pause() {
  m_toldPaused = true;
  if (FullScreenAd* ad = showing()) ad->SetToldPaused(true);
}

void AdNetwork::Resume() {
  m_toldPaused = false;
  if (FullScreenAd* ad = showing()) ad->SetToldPaused(false);
}

}  // namespace platform::ads
