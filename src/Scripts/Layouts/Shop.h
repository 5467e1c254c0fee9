#pragma once
// The shop: energy packs bought with gold, and gold for watching a rewarded advert, on three
// tabs (free, gold, energy). Each entry of the list is a ShopUI built from the entry template;
// the advert's reward is paid through PopupAdsReward. A purchase is asked about first (the
// cheapest pack may go on one tap, if the player chose so), and says what it brought.
#include <cstdint>
#include <string>

#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"
#include "Scripts/GameBehaviour.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/Popups/PopupConfirmation.h"
#include "Scripts/Popups/PopupAdsReward.h"
#include "Scripts/Popups/PopupNEC.h"
#include "Scripts/UI/ShopUI.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class Shop : public GameScreen {
 public:
  engine::ScrollList* contentList = nullptr;
  // The entry template, hidden; the list's entries are built from the same prefab.
  ShopUI* shopUI = nullptr;
  PopupNEC* popupNEC = nullptr;
  PopupAdsReward* popupAdsReward = nullptr;
  PopupConfirmation* popupConfirmation = nullptr;
  engine::Element* popupPlayfabError = nullptr;
  engine::Button* btnBack = nullptr;
  engine::Toggle* rbFree = nullptr;
  engine::Toggle* rbGold = nullptr;
  engine::Toggle* rbEnergy = nullptr;
  engine::Element* blocker = nullptr;
  engine::Text* txtGold = nullptr;
  engine::Text* txtEnergy = nullptr;
  // A short note below the list: what a purchase brought ("+5" and the energy icon), or that a
  // video closed early pays nothing.
  engine::Element* note = nullptr;
  engine::Text* txtNote = nullptr;
  engine::Image* imgNoteEG = nullptr;
  // On the energy tab: the cheapest pack is bought without the question.
  engine::Toggle* tglQuickBuy = nullptr;
  // What a tab without entries says instead of showing an empty list.
  engine::Text* txtEmpty = nullptr;
  std::int32_t currentSelect = 1;

  static constexpr const char* EntryPrefab = "ShopUI";
  static constexpr const char* AdsEntryName = "videoAds";
  // The device file that keeps the one-tap choice.
  static constexpr const char* ChoicesFile = "shop.cfg";
  static constexpr double NoteSeconds = 3;

  void Awake() override;
  void Start() override;
  // Offers the reward of an advert watched to its end, until it is claimed; keeps the free
  // tab's advert entry to what can be watched now.
  void Update() override;

  void UpdateUIShop(int idx);
  void SetData(const StoreManager::ShopItems& items);
  engine::Task OnBuyProcess(ShopUI* entry);
  void OnClaimAds();

  // The pack bought without the question when the one-tap choice is on: the cheapest of the
  // energy tab.
  bool IsQuickBuyPack(const ShopItemObject& item) const;
  bool QuickBuyChosen() const;
  void ChooseQuickBuy(bool on) const;

 private:
  void BindFields();
  void ClearEntries();
  // A new entry at the end of the list, named `name`.
  ShopUI* AddEntry(const std::string& name);
  void ShowAdsEntry();
  void ShowEmptyNote(int idx);
  // A rewarded video is loaded and this run's adverts are not all paid.
  bool IsAdsEntryOffered() const;
  bool IsAdsEntryShown() const;
  void ShowGold();
  engine::Task Purchase(std::shared_ptr<ShopItemObject> item);
  void ShowNote(const std::string& text, bool energyIcon);
  engine::Task HideNoteLater();
  // The tab a player short of `currency` looks for.
  static int TabOf(vastion::Enums::Currencies currency);
  float m_listHeight = 0;  // as the layout made the list
  // A video was started from the entry and has not ended yet.
  bool m_watching = false;
  engine::TaskHandle m_noteTask;
};

}  // namespace pairly
