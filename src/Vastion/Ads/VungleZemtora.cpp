#include "Vastion/Ads/VungleZemtora.h"

#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Ads/BannerAnchor.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Utils/DebugLog.h"

namespace vastion {
namespace {

namespace ads = platform::ads;
using Enums::AdsBannerPosition;
using Enums::AdsBannerSize;

// This network's lines are for cheat builds that are debuggable as well.
void Log(const std::string& line) {
  if (GameSettings::IS_CHEAT) DebugLog::Write("Debug Vungle : " + line);
}

}  // namespace

void VungleZemtora::InitAds() {
  appID = GameSettings::VUNGLE_ANDROID_APP_ID;
  bannerID = GameSettings::VUNGLE_BANNER_ANDROID_ID;
  rewardVideoID = GameSettings::VUNGLE_REWARD_VIDEO_ANDROID_ID;
  // Options set earlier are dropped, so SetAdsOrientation has to follow InitAds to have an effect.
  optionsAds.clear();
  adsCappingCount = 0;
  // A repeated InitAds replaces the SDK object, and the handlers stored in the old one go with it.
  m_sdk = std::make_unique<ads::PlacementAds>();
  m_sdk->SetMinimumDiskSpace(MIN_DISK_SPACE, MIN_DISK_SPACE);
  m_sdk->SetLogEnable(GameSettings::DEBUGABLE_BUILD);
  // The handlers go on before Init so that no event of the start is missed, and after the IDs are
  // set, because they compare placements with rewardVideoID.
  RegisterHandlers();
  m_sdk->Init(appID);
}

void VungleZemtora::RegisterHandlers() {
  m_sdk->onInitialize = [] { Log("Vungle SDK success initialized"); };
  // Capturing `this` directly relies on the SDK object being owned by this provider and destroyed
  // with it.
  m_sdk->onAdStart = [this](const std::string& placement) { OnAdStart(placement); };
  m_sdk->onAdFinished = [this](const std::string& placement, bool completedView) { OnAdFinished(placement, completedView); };
  m_sdk->onPlayabilityChanged = [](const std::string& placement, bool playable) {
    Log("Ads ID = " + placement + " , is ready = " + (playable ? "True" : "False"));
  };
  m_sdk->onLog = [](const std::string& line) { Log(line); };
}

void VungleZemtora::OnAdStart(const std::string& placement) {
  Log("Ads ID = " + placement + " started");
  if (placement != rewardVideoID) return;
  m_audio.StopAll();
  isAdsPlaying = true;
}

void VungleZemtora::OnAdFinished(const std::string& placement, bool completedView) {
  if (placement != rewardVideoID) return;
  if (completedView) {
    Log("Ads ID = " + placement + " , finish watched");
    isFinishWatch = true;
    ++adsCappingCount;
  }
  m_audio.PlayMusic();
  isAdsPlaying = false;
}

// Null both before InitAds and while the SDK is still starting. Callers skip their request then
// and nothing is queued, so a load asked for too early has to be asked for again.
ads::PlacementAds* VungleZemtora::Ready() const { return m_sdk && m_sdk->IsInitialized() ? m_sdk.get() : nullptr; }

ads::BannerSlot VungleZemtora::BannerSlotFor(AdsBannerSize size, AdsBannerPosition position) {
  ads::BannerSlot slot;
  switch (size) {
    case AdsBannerSize::SHORT_SIZE:
      slot.size = ads::BannerSizes::Short;
      break;
    case AdsBannerSize::LEADERBOARD_SIZE:
      slot.size = ads::BannerSizes::Leaderboard;
      break;
    case AdsBannerSize::MREC_SIZE:
      slot.size = ads::BannerSizes::MediumRectangle;
      break;
    // DEFAULT_SIZE lands here along with any size that has no case.
    default:
      slot.size = ads::BannerSizes::Standard;
      break;
  }
  slot.anchor = BannerAnchorFor(position);
  return slot;
}

void VungleZemtora::ShowBannerAds(AdsBannerSize size, AdsBannerPosition position) {
  ads::PlacementAds* sdk = Ready();
  if (sdk == nullptr) return;
  // The slot goes in with the load; showing and closing then name the placement alone.
  sdk->LoadBanner(bannerID, BannerSlotFor(size, position));
  sdk->ShowBanner(bannerID);
}

void VungleZemtora::CloseBannerAds() {
  if (ads::PlacementAds* sdk = Ready()) sdk->CloseBanner(bannerID);
}

void VungleZemtora::LoadRewardedAds() {
  if (ads::PlacementAds* sdk = Ready()) sdk->LoadAd(rewardVideoID);
}

bool VungleZemtora::IsRewardedAdsAvailable() const {
  const ads::PlacementAds* sdk = Ready();
  return sdk != nullptr && sdk->IsAdvertAvailable(rewardVideoID);
}

void VungleZemtora::PlayRewardedAds() {
  ads::PlacementAds* sdk = Ready();
  if (sdk == nullptr) return;
  // Cleared only once the SDK is ready, so a request that is dropped leaves an unclaimed reward in
  // place.
  isFinishWatch = false;
  sdk->PlayAd(rewardVideoID, optionsAds);
}

void VungleZemtora::OnAdsPause() {
  if (ads::PlacementAds* sdk = Ready()) sdk->OnPause();
}

void VungleZemtora::OnAdsResume() {
  if (ads::PlacementAds* sdk = Ready()) sdk->OnResume();
}

void VungleZemtora::SetAdsOrientation(Enums::AdsOrientation orientation) {
  int value = 0;
  switch (orientation) {
    case Enums::AdsOrientation::ALL:
      value = OrientationAutoRotate;
      break;
    case Enums::AdsOrientation::PORTRAIT:
      value = OrientationPortrait;
      break;
    case Enums::AdsOrientation::LANDSCAPE:
      value = OrientationLandscape;
      break;
  }
  // Only stored here, even without an SDK; the next PlayRewardedAds passes it on. LANDSCAPE, for
  // example, stores 4 under "orientation".
  optionsAds["orientation"] = value;
}

}  // namespace vastion
