#pragma once
// The ad network the providers talk to, standing in for the outside networks' SDKs: it
// answers loads after the configured latency with one of the game's house adverts, or with
// no fill or a failure as the settings say, and puts banners and full-screen adverts on the
// screen. Everything runs on the main thread and on engine time. One per engine run, on an
// element that survives screen changes.
//
//   AdNetwork& network = AdNetwork::Current();
//   network.Load({AdFormat::Rewarded, unit, {"keyword"}}, [](std::optional<LoadedAd> ad, const AdError& error) { ... });
//   network.Show(*ad, events);
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Platform/Ads/AdNetworkSettings.h"
#include "Platform/Ads/AdRequest.h"
#include "Platform/Ads/FullScreenAd.h"
#include "Platform/Ads/HouseAd.h"
#include "Platform/Ads/HouseAdCatalog.h"

namespace platform::ads {

class AdNetwork : public engine::Behaviour {
 public:
  // The network of the running engine, made on first use.
  static AdNetwork& Current();

  AdNetworkSettings settings;

  // --- start-up ---
  void SetRequestConfiguration(RequestConfiguration configuration) { m_configuration = std::move(configuration); }
  const RequestConfiguration& requestConfiguration() const { return m_configuration; }
  void SetMinimumDiskSpace(std::int64_t forInit, std::int64_t forAd);
  std::int64_t minimumDiskSpaceForInit() const { return m_diskForInit; }
  std::int64_t minimumDiskSpaceForAd() const { return m_diskForAd; }
  // Initialized at once; `done` hears the status in a later frame.
  void Initialize(std::function<void(const std::string& status)> done);
  bool IsInitialized() const { return m_initialized; }

  // The days the seasonal house adverts may run (see SeasonWindow); until then they never do.
  void SetSeasons(SeasonWindows seasons) { m_catalog.SetSeasons(std::move(seasons)); }

  // --- loads ---
  using LoadDone = std::function<void(std::optional<LoadedAd> ad, const AdError& error)>;
  // `done` runs after the latency, with an advert or with why there is none. No retry is made.
  engine::TaskHandle Load(AdRequest request, LoadDone done);
  // `done` of that load never runs.
  void CancelLoad(engine::TaskHandle load);
  // Every request so far, in order.
  const std::vector<AdRequest>& requests() const { return m_requests; }

  // --- banners ---
  // Banners off the screen while the app shows something over its screen (a popup), as a
  // banner view's hide and show do, and back when it is gone. A banner that loads meanwhile
  // stays off too.
  void SetBannersHidden(bool hidden);
  bool bannersHidden() const { return m_bannersHidden; }
  // A banner strip now on the screen, kept to the hidden state.
  void AddBanner(engine::Element& strip);

  // --- full-screen adverts ---
  // Not shown yet, and no other full-screen advert on the screen.
  bool CanShow(const LoadedAd& ad) const;
  // Shows it, or tells `failedToShow` (in this call) why not.
  void Show(LoadedAd& ad, ShowEvents events);
  // The full-screen advert on the screen, or none.
  FullScreenAd* showing() const;
  // The network told that the application pauses or resumes.
  void Pause();
  void Resume();

 private:
  engine::Task Answer(AdRequest request, LoadDone done);
  bool Filled();

  RequestConfiguration m_configuration;
  std::int64_t m_diskForInit = 0;
  std::int64_t m_diskForAd = 0;
  bool m_initialized = false;
  bool m_toldPaused = false;
  std::vector<AdRequest> m_requests;
  HouseAdCatalog m_catalog;
  double m_fillCredit = 0;
  std::uint64_t m_loads = 0;
  engine::Ref<FullScreenAd> m_showing;
  bool m_bannersHidden = false;
  std::vector<engine::Ref<engine::Element>> m_banners;
};

}  // namespace platform::ads
