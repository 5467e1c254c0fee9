#include "Vastion/Ads/AdsManager.h"

#include <utility>

#include "Platform/Ads/AdNetwork.h"
#include "Vastion/Ads/AdMobZemtora.h"
#include "Vastion/Ads/VungleZemtora.h"
#include "Vastion/GameSettings.h"

namespace vastion {

std::unique_ptr<IBaseAds> AdsManager::MakeProvider() const {
  if (GameSettings::USE_VUNGLE) return std::make_unique<VungleZemtora>(Framework().calliope());
  if (GameSettings::USE_ADMOB) return std::make_unique<AdMobZemtora>();
  return nullptr;
}

void AdsManager::InitAds() {
  // The new provider is built before the old one is destroyed, and is in place before its own
  // InitAds runs.
  objectAds = MakeProvider();
  if (objectAds) objectAds->InitAds();
}

void AdsManager::SetBannerHidden(bool hidden) {
  if (objectAds) platform::ads::AdNetwork::Current().SetBannersHidden(hidden);
}

void AdsManager::SetHouseAdSeasons(platform::ads::SeasonWindows seasons) {
  if (objectAds) platform::ads::AdNetwork::Current().SetSeasons(std::move(seasons));
}

void AdsManager::CloseBannerAds() {
  if (objectAds) objectAds->CloseBannerAds();
}

int AdsManager::GetAdsCappingCount() const { return objectAds ? objectAds->GetAdsCappingCount() : 0; }

bool AdsManager::IsAdsPlaying() const { return objectAds && objectAds->IsAdsPlaying(); }

bool AdsManager::IsRewardedAdsAvailable() const { return objectAds && objectAds->IsRewardedAdsAvailable(); }

void AdsManager::LoadRewardedAds() {
  if (objectAds) objectAds->LoadRewardedAds();
}

void AdsManager::OnAdsPause() {
  if (objectAds) objectAds->OnAdsPause();
}

void AdsManager::OnAdsResume() {
  if (objectAds) objectAds->OnAdsResume();
}

void AdsManager::PlayRewardedAds() {
  if (objectAds) objectAds->PlayRewardedAds();
}

void AdsManager::ShowBannerAds(Enums::AdsBannerSize size, Enums::AdsBannerPosition position) {
  if (objectAds) objectAds->ShowBannerAds(size, position);
}

void AdsManager::LoadInterstitialAds() {
  if (objectAds) objectAds->LoadInterstitialAds();
}

// Under the Vungle provider this does nothing and IsInterstitialAdsReady stays false.
void AdsManager::ShowInterstitialAds() {
  if (objectAds) objectAds->ShowInterstitialAds();
}

bool AdsManager::IsInterstitialAdsReady() const { return objectAds && objectAds->IsInterstitialReady(); }

bool AdsManager::IsUserFinishedWatchedAds() const { return objectAds && objectAds->IsUserFinishedWatchedAds(); }

void AdsManager::SetAsFinishWatch(bool val) {
  if (objectAds) objectAds->SetAsFinishWatch(val);
}

void AdsManager::SetAdsOrientation(Enums::AdsOrientation orientation) {
  if (objectAds) objectAds->SetAdsOrientation(orientation);
}

// The Vungle provider discards the callback, so code that must work with either network cannot
// depend on it being run; the reward flag is available from both.
void AdsManager::SetCallbackAfterWatch(std::function<void()> act) {
  if (objectAds) objectAds->SetCallbackAfterWatchAds(std::move(act));
}

}  // namespace vastion
