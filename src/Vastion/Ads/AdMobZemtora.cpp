/*
 * Runs banners, interstitials and rewarded videos on one ad network. Loading an interstitial or a
 * video cancels the load before it and stores the answer in a member; showing takes that member
 * and gives the network a set of event handlers, which update the flags and run the after-watch
 * callback. Handlers that touch this object are wrapped in WhileAlive, while those that only log
 * capture nothing. Each load or show depends on the network still being there.
 */
#include "Vastion/Ads/AdMobZemtora.h"

#include "Vastion/Ads/BannerAnchor.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Utils/DebugLog.h"

namespace vastion {
namespace {

namespace ads = platform::ads;
using Enums::AdsBannerPosition;
using Enums::AdsBannerSize;

constexpr std::string_view Prefix = "Admob ZTLib : ";

void Log(std::string_view line) { DebugLog::Write(std::string(Prefix) + std::string(line)); }

std::string PaidLine(std::string_view what, const ads::AdValue& value) {
  return std::string(what) + " Paid, currency : " + value.currencyCode + " , value : " + std::to_string(value.value);
}

}  // namespace

AdMobZemtora::AdMobZemtora()
    : INTERSTITIAL_KEYWORD("admob-zemtora-interstitial"),
      BANNER_KEYWORD("admob-zemtora-banner"),
      REWARDED_KEYWORD("admob-zemtora-rewarded"),
      m_network(&ads::AdNetwork::Current()) {}

// Cancels both loads, since their answers would have nowhere to go; show handlers the network
// still holds are silenced by WhileAlive.
AdMobZemtora::~AdMobZemtora() {
  if (ads::AdNetwork* network = Network()) {
    network->CancelLoad(m_rewardedLoad);
    network->CancelLoad(m_interstitialLoad);
  }
}

void AdMobZemtora::InitAds() {
  adsCappingCount = 0;
  testDevicesID = {"SIMULATOR", ""};
  ads::AdNetwork* network = Network();
  if (network == nullptr) return;
  ads::RequestConfiguration configuration;
  configuration.sameAppKey = true;
  configuration.maxAdContentRating = "G";
  configuration.testDeviceIds = testDevicesID;
  // Handed over before Initialize, so the network has the configuration when it starts.
  network->SetRequestConfiguration(std::move(configuration));
  network->Initialize([](const std::string& status) { Log("Init Admob success, status : " + status); });
}

// DEFAULT_SIZE and SHORT_SIZE share the standard slot, and a size without a case gets the smart
// one. The Vungle provider maps sizes differently, so the two tables cannot be merged.
ads::BannerSlot AdMobZemtora::BannerSlotFor(AdsBannerSize size, AdsBannerPosition position) {
  ads::BannerSlot slot;
  switch (size) {
    case AdsBannerSize::DEFAULT_SIZE:
    case AdsBannerSize::SHORT_SIZE:
      slot.size = ads::BannerSizes::Standard;
      break;
    case AdsBannerSize::LEADERBOARD_SIZE:
      slot.size = ads::BannerSizes::Leaderboard;
      break;
    case AdsBannerSize::MREC_SIZE:
      slot.size = ads::BannerSizes::MediumRectangle;
      break;
    default:
      slot.size = ads::BannerSizes::Smart;
      break;
  }
  slot.anchor = BannerAnchorFor(position);
  return slot;
}

void AdMobZemtora::ShowBannerAds(AdsBannerSize size, AdsBannerPosition position) {
  // The old banner goes first, even when there is no network to bring a new one.
  m_bannerView.reset();
  if (Network() == nullptr) return;
  m_bannerView = std::make_unique<ads::BannerView>(GameSettings::ADMOB_BANNER_ANDROID_ID, BannerSlotFor(size, position));
  // The handlers are attached before LoadAd so that no outcome of the load is missed.
  m_bannerView->onLoaded = [] { Log("Banner Loaded"); };
  m_bannerView->onLoadFailed = [](const ads::AdError& error) { Log("Banner Failed to Load, error : " + error.message); };
  m_bannerView->onImpression = [] { Log("Banner Did record"); };
  m_bannerView->onPaid = [](const ads::AdValue& value) { Log(PaidLine("Banner", value)); };
  m_bannerView->LoadAd({BANNER_KEYWORD});
}

void AdMobZemtora::CloseBannerAds() { m_bannerView.reset(); }

void AdMobZemtora::LoadRewardedAds() {
  // Dropping the old video at once makes IsRewardedAdsAvailable answer false until this load
  // succeeds.
  m_rewardedAds.reset();
  isRewardsAdsLoaded = false;
  ads::AdNetwork* network = Network();
  if (network == nullptr) return;
  // Only the newest load may fill m_rewardedAds; an earlier one still under way is given up.
  network->CancelLoad(m_rewardedLoad);
  m_rewardedLoad = network->Load(
      {ads::AdFormat::Rewarded, GameSettings::ADMOB_REWARD_VIDEO_ANDROID_ID, {REWARDED_KEYWORD}},
      WhileAlive([this](std::optional<ads::LoadedAd> ad, const ads::AdError&) {
        // This load has ended, so the handle is cleared and a later CancelLoad does not name it.
        m_rewardedLoad = {};
        // A failed load leaves the video unavailable until the next load; no retry.
        if (!ad) return;
        m_rewardedAds = std::move(ad);
        isRewardsAdsLoaded = true;
      }));
}

bool AdMobZemtora::IsRewardedAdsAvailable() const {
  // A video is shown once: after that there is none until the next load.
  return m_rewardedAds && isRewardsAdsLoaded && !m_rewardedAds->shown;
}

void AdMobZemtora::PlayRewardedAds() {
  ads::AdNetwork* network = Network();
  if (!m_rewardedAds || network == nullptr) return;
  // Forgets the previous video's payout, so that a true flag afterwards belongs to this showing.
  isFinishWatch = false;
  // Raised before Show, so that a failure reported during that call still leaves the flag down.
  isAdsPlaying = true;
  ads::ShowEvents events;
  events.opened = [] { Log("RewardAds Open"); };
  events.paid = [](const ads::AdValue& value) { Log(PaidLine("RewardAds", value)); };
  events.failedToShow = WhileAlive([this](const ads::AdError& error) {
    Log("RewardAds Failed to Load, error : " + error.message);
    // No video came up, so none is playing.
    isAdsPlaying = false;
  });
  // Reward and close are separate events. The reward pays and lowers isAdsPlaying; closing only
  // lowers it, so a video closed early leaves isFinishWatch false and the count unchanged.
  events.rewardEarned = WhileAlive([this] { RewardEarned(); });
  events.closed = WhileAlive([this](bool) {
    Log("RewardAds Closed");
    isAdsPlaying = false;
  });
  network->Show(*m_rewardedAds, std::move(events));
}

// The flag and the count change before the callback runs, so the callback can already read the
// payout through the queries.
void AdMobZemtora::RewardEarned() {
  isFinishWatch = true;
  isAdsPlaying = false;
  ++adsCappingCount;
  RunAfterWatch();
}

// The callback stays set after it has run and runs again for the next advert unless it is
// replaced. An empty one is skipped.
void AdMobZemtora::RunAfterWatch() const {
  // A copy: the callback may replace itself.
  if (auto callback = cb_afterWatch) callback();
}

void AdMobZemtora::LoadInterstitialAds() {
  // Until the new load succeeds, IsInterstitialReady answers false.
  m_interstitialAds.reset();
  ads::AdNetwork* network = Network();
  if (network == nullptr) return;
  network->CancelLoad(m_interstitialLoad);
  m_interstitialLoad = network->Load(
      {ads::AdFormat::Interstitial, GameSettings::ADMOB_INTERSTISIAL_ANDROID_ID, {INTERSTITIAL_KEYWORD}},
      WhileAlive([this](std::optional<ads::LoadedAd> ad, const ads::AdError&) {
        m_interstitialLoad = {};
        if (!ad) {
          Log("InterstitialAd Failed");
          return;
        }
        Log("InterstitialAd Loaded");
        m_interstitialAds = std::move(ad);
      }));
}

// Holding an advert is not enough: the network has the last word on whether it can still be shown.
bool AdMobZemtora::IsInterstitialReady() const {
  const ads::AdNetwork* network = Network();
  return m_interstitialAds && network != nullptr && network->CanShow(*m_interstitialAds);
}

// Returns without running the callback when nothing is ready, so a caller that waits for the
// callback must ask IsInterstitialReady first.
void AdMobZemtora::ShowInterstitialAds() {
  if (!IsInterstitialReady()) return;
  ads::ShowEvents events;
  events.opened = [] { Log("InterstitialAd Open"); };
  events.impression = [] { Log("InterstitialAd Did record"); };
  events.paid = [](const ads::AdValue& value) { Log(PaidLine("InterstitialAd", value)); };
  events.failedToShow = WhileAlive([this](const ads::AdError& error) {
    Log("InterstitialAd Failed to Show, error : " + error.message);
    // Whoever waits for the advert to end goes on without it: the start popup would
    // otherwise never start its match.
    m_interstitialAds.reset();
    RunAfterWatch();
  });
  // An interstitial has no reward event, so closing it is what runs the callback; isFinishWatch
  // and the count stay as they were.
  events.closed = WhileAlive([this](bool) {
    Log("InterstitialAd Closed");
    isAdsPlaying = false;
    RunAfterWatch();
  });
  // Network() needs no check here, because IsInterstitialReady has already answered false for a
  // missing one.
  Network()->Show(*m_interstitialAds, std::move(events));
}

}  // namespace vastion
