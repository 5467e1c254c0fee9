#pragma once
// An interstitial or a rewarded video on the screen: the advert's picture over everything,
// taking every press and the back key from the game below until the player closes it. A
// rewarded video counts down on engine time and earns its reward at zero; closed before then
// it earns nothing. The countdown stops while the application is paused, or while the network
// is told so.
//
//   adOverlay           full-screen backdrop (catches presses)
//     adPicture         the advert's picture
//     txtAdCountdown    seconds left of a rewarded video (hidden once it has run)
//     btnCloseAd        closes the advert
//     txtAdBadge        "Ad"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Element.h"
#include "Platform/Ads/HouseAd.h"
#include "Platform/Ads/ShowEvents.h"

namespace platform::ads {

class FullScreenAd : public engine::Behaviour {
 public:
  // Puts the advert on the screen, on top of everything there is.
  static FullScreenAd& Open(const HouseAd& creative, double videoSeconds, ShowEvents events);

  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // The network told to pause or resume (the application's own pause counts as well).
  void SetToldPaused(bool paused);
  // As the close button does.
  void Close();

  bool rewarded() const { return m_format == AdFormat::Rewarded; }
  bool completed() const { return m_completed; }
  bool closed() const { return m_closed; }
  bool paused() const { return m_lifecyclePaused || m_toldPaused; }
  double remainingSeconds() const { return m_remaining; }
  void DescribeAll(engine::Description& out) const override;

 private:
  void Build(const HouseAd& creative);
  void UpdatePause();
  engine::Task Countdown();
  void ShowRemaining();

  AdFormat m_format = AdFormat::Interstitial;
  ShowEvents m_events;
  double m_remaining = 0;
  double m_stepStarted = 0;
  engine::TaskHandle m_countdown;
  bool m_counting = false;
  bool m_completed = false;
  bool m_closed = false;
  bool m_holdsBackKey = false;
  bool m_lifecyclePaused = false;
  bool m_toldPaused = false;
  engine::Element* m_countdownText = nullptr;
};

}  // namespace platform::ads
