#pragma once
// The shop: energy packs bought with gold, and gold for watching a rewarded advert, on three
// tabs (free, gold, energy). Each entry of the list is a ShopUI built from the entry template;
// the advert's reward is paid through PopupAdsReward.
#include <cstdint>

#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/Popups/PopupAdsReward.h"
#include "Scripts/Popups/PopupNEC.h"
#include "Scripts/UI/ShopUI.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class Shop : public vastion::LayoutBase {
 public:
  engine::ScrollList* contentList = nullptr;
  // The entry template, hidden; the list's entries are built from the same prefab.
  ShopUI* shopUI = nullptr;
  PopupNEC* popupNEC = nullptr;
  PopupAdsReward* popupAdsReward = nullptr;
  engine::Element* popupPlayfabError = nullptr;
  engine::Button* btnBack = nullptr;
  engine::Toggle* rbFree = nullptr;
  engine::Toggle* rbGold = nullptr;
  engine::Toggle* rbEnergy = nullptr;
  engine::Element* blocker = nullptr;
  engine::Text* txtGold = nullptr;
  // What a tab without entries says instead of showing an empty list.
  engine::Text* txtEmpty = nullptr;
  std::int32_t currentSelect = 1;

  static constexpr const char* EntryPrefab = "ShopUI";
  static constexpr const char* AdsEntryName = "videoAds";

  void Awake() override;
  void Start() override;
  // Offers the reward of an advert watched to its end, until it is claimed; keeps the free
  // tab's advert entry to what can be watched now.
  void Update() override;

  void UpdateUIShop(int idx);
  void SetData(const StoreManager::ShopItems& items);
  engine::Task OnBuyProcess(ShopUI* entry);
  void OnClaimAds();

 private:
  void BindFields();
  void ClearEntries();
  // A new entry at the end of the list, named `name`.
  ShopUI* AddEntry(const std::string& name);
  void ShowAdsEntry();
  void ShowEmptyNote(int idx);
  // A rewarded video is loaded and this run's adverts are not all paid.
  static bool IsAdsEntryOffered();
  bool IsAdsEntryShown() const;
  void ShowGold();
  float m_listHeight = 0;  // as the layout made the list
};

}  // namespace pairly
