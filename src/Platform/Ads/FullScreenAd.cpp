/*
 * Builds a full-screen advert as a tree of UI elements, runs the countdown of a rewarded one and
 * reports each stage through the caller's event handlers. Open sets the state, builds the tree,
 * attaches it and takes the back key; from then on pauses, the countdown coroutine and the close
 * button drive it. Both sources of pause meet in UpdatePause, which starts and stops the
 * coroutine. Close ends everything once, and handlers may call back into this object, so state is
 * settled before they run.
 */
#include "Platform/Ads/FullScreenAd.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Time/Time.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"

namespace platform::ads {
namespace {

// Below this a video has run out (engine time is a sum of frame lengths).
constexpr double Tolerance = 1e-6;

engine::Element& Child(engine::Element& parent, const char* name, engine::Vec2 position, engine::Vec2 size) {
  engine::Element& child = parent.AddChild(name);
  child.localPosition = position;
  child.size = size;
  return child;
}

}  // namespace

FullScreenAd& FullScreenAd::Open(const HouseAd& creative, double videoSeconds, ShowEvents events) {
  engine::Engine& engine = engine::Engine::Current();
  auto root = std::make_unique<engine::Element>("adOverlay");
  root->MarkDontDestroyOnLoad();
  root->size = {engine::CanvasWidth, engine::CanvasHeight};
  auto& ad = root->AddComponent<FullScreenAd>();
  ad.m_format = creative.format;
  ad.m_events = std::move(events);
  ad.m_remaining = ad.rewarded() ? std::max(0.0, videoSeconds) : 0;
  // Build reads the format and the remaining time to set up the countdown text, so both are
  // assigned before it.
  ad.Build(creative);
  // Attached last, so it lies on top of every screen and of everything kept across screens.
  engine.world().AttachRoot(std::move(root));
  engine.TakeBackKey();
  ad.m_holdsBackKey = true;
  if (ad.m_events.opened) ad.m_events.opened();
  if (ad.m_events.impression) ad.m_events.impression();
  if (ad.m_events.paid) ad.m_events.paid(AdValue{});
  // Starts the first countdown, since nothing is counting yet; if a pause or a close came during
  // the handlers above, it starts none.
  if (ad.rewarded()) ad.UpdatePause();
  return ad;
}

void FullScreenAd::Build(const HouseAd& creative) {
  engine::Element& root = *element();
  auto& backdrop = root.AddComponent<engine::Image>();
  backdrop.color = {0, 0, 0, 255};
  backdrop.raycastTarget = true;

  Child(root, "adPicture", {0, 0}, root.size).AddComponent<engine::Image>().path = creative.picture;

  engine::Element& countdown = Child(root, "txtAdCountdown", {-560, 300}, {120, 76});
  auto& countdownBack = countdown.AddComponent<engine::Image>();
  countdownBack.color = {16, 18, 42, 210};
  countdownBack.cornerRadius = 38;
  auto& seconds = countdown.AddComponent<engine::Text>();
  seconds.fontSize = 40;
  seconds.bold = true;
  seconds.color = {255, 255, 255, 255};
  countdown.SetActive(rewarded());
  m_countdownText = &countdown;
  ShowRemaining();

  engine::Element& close = Child(root, "btnCloseAd", {584, 304}, {80, 80});
  auto& closeBack = close.AddComponent<engine::Image>();
  closeBack.color = {16, 18, 42, 210};
  closeBack.cornerRadius = 40;
  close.AddComponent<engine::Button>().onClick.AddListener([this] { Close(); });
  engine::Element& icon = Child(close, "icon", {0, 0}, {40, 40});
  auto& iconImage = icon.AddComponent<engine::Image>();
  iconImage.path = "ui/icon_close";
  iconImage.color = {255, 255, 255, 255};

  engine::Element& badge = Child(root, "txtAdBadge", {-600, -332}, {56, 30});
  auto& badgeBack = badge.AddComponent<engine::Image>();
  badgeBack.color = {255, 200, 40, 255};
  badgeBack.cornerRadius = 8;
  auto& badgeText = badge.AddComponent<engine::Text>();
  badgeText.text = "Ad";
  badgeText.fontSize = 22;
  badgeText.bold = true;
  badgeText.color = {30, 30, 40, 255};
}

void FullScreenAd::OnApplicationPause(bool paused) {
  m_lifecyclePaused = paused;
  UpdatePause();
}

void FullScreenAd::SetToldPaused(bool paused) {
  m_toldPaused = paused;
  UpdatePause();
}

// Brings the coroutine into line with the two pause flags. Calling it again without a change does
// nothing, and lifting one pause while the other holds keeps the countdown stopped.
void FullScreenAd::UpdatePause() {
  if (!rewarded() || m_completed || m_closed) return;
  if (paused() && m_counting) {
    // The stopped coroutine never reaches its own subtraction, so the part of the step already run
    // is taken off here. Paused 0.4 s into a step that began at 5.0, 4.6 is left, and the next
    // countdown begins with a step of 0.6.
    m_remaining -= engine::Time::time() - m_stepStarted;
    m_counting = false;
    StopCoroutine(m_countdown);
  } else if (!paused() && !m_counting) {
    // Set before the start, so that a countdown reaching its end within StartCoroutine would not
    // have its own false overwritten.
    m_counting = true;
    m_countdown = StartCoroutine(Countdown());
  }
}

engine::Task FullScreenAd::Countdown() {
  while (m_remaining > Tolerance) {
    ShowRemaining();
    // To the next whole second, so that the text changes when the seconds do.
    const double step = m_remaining - (std::ceil(m_remaining - Tolerance) - 1);
    m_stepStarted = engine::Time::time();
    co_await engine::WaitSeconds{step};
    // Takes off the time that really passed, not the step asked for, so a late frame does not
    // lengthen the video.
    m_remaining -= engine::Time::time() - m_stepStarted;
  }
  m_remaining = 0;
  // Cleared before the handler runs, so that a Close from inside it does not stop the coroutine it
  // is running in.
  m_counting = false;
  m_completed = true;
  m_countdownText->SetActive(false);
  if (m_events.rewardEarned) {
    // Called through a copy, because a handler that closes the advert empties m_events and would
    // destroy the function while it runs.
    auto earned = m_events.rewardEarned;
    earned();
  }
}

void FullScreenAd::ShowRemaining() {
  if (auto* text = m_countdownText->GetComponent<engine::Text>()) {
    // Rounds up with the same tolerance as the countdown's steps: 4.3 shows 5, 4.0 shows 4, and 0
    // shows only when the time is up.
    text->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0, m_remaining) - Tolerance)));
  }
}

void FullScreenAd::Close() {
  if (m_closed) return;
  m_closed = true;
  if (m_counting) {
    StopCoroutine(m_countdown);
    m_counting = false;
  }
  // Gives the back key back now, before the closed handler runs, as that handler may open another
  // advert. The flag makes a later OnDestroy do nothing, so the key is returned once.
  OnDestroy();
  element()->Destroy();
  // Whoever hears of the close may show the next advert or change the screen: this one is done.
  auto closed = std::move(m_events.closed);
  m_events = {};
  // An interstitial never counts down, so it reports false here, as does a rewarded video closed
  // early.
  if (closed) closed(m_completed);
}

void FullScreenAd::OnDestroy() {
  if (!m_holdsBackKey) return;
  m_holdsBackKey = false;
  if (engine::Engine::HasCurrent()) engine::Engine::Current().GiveBackKey();
}

void FullScreenAd::DescribeAll(engine::Description& out) const {
  out.emplace_back("format", rewarded() ? "rewarded" : "interstitial");
  // Within a step this is the value from the step's start; it is brought up to date when a step
  // ends or a pause begins.
  if (rewarded()) out.emplace_back("remaining", std::to_string(m_remaining));
  out.emplace_back("completed", m_completed ? "true" : "false");
  out.emplace_back("paused", paused() ? "true" : "false");
}

}  // namespace platform::ads
