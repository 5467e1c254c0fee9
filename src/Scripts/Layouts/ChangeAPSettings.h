#pragma once
// The cosmetics store: the catalog's card backs or its match backgrounds (one kind per visit,
// as the profile screen asked), under five filters; an entry is bought with gold or with the
// matching fragments, and an owned one is put into use for the next matches.
#include <memory>
#include <string_view>

#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"
#include "Scripts/Base/StoreItemObject.h"
#include "Scripts/EnumsGame.h"
#include "Scripts/GameBehaviour.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/Popups/PopupConfirmation.h"
#include "Scripts/Popups/PopupNEC.h"
#include "Scripts/UI/StoreUI.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class ChangeAPSettings : public GameScreen {
 public:
  // Every entry is built from this prefab.
  static constexpr std::string_view storeUI = "StoreUI";

  engine::ScrollList* contentList = nullptr;
  engine::Element* blocker = nullptr;
  PopupNEC* popupNEC = nullptr;
  PopupConfirmation* popupConfirmation = nullptr;
  engine::Element* popupPlayfabError = nullptr;
  engine::Button* btnBack = nullptr;
  engine::Text* txtTitle = nullptr;
  engine::Text* txtFilter = nullptr;
  engine::Text* txtGold = nullptr;
  // The balance of the fragments this visit's items are priced in.
  engine::Text* txtFragment = nullptr;
  engine::Toggle* rbAll = nullptr;
  engine::Toggle* rbOwned = nullptr;
  engine::Toggle* rbNotOwned = nullptr;
  engine::Toggle* rbFromEvent = nullptr;
  engine::Toggle* rbRegular = nullptr;
  EnumsGame::StoreViewType currentView = EnumsGame::StoreViewType::VIEW_ALL;

  void Awake() override;
  void Start() override;

  void LogicRadioButtonView(EnumsGame::StoreViewType view);
  void OnFilterUpdate(EnumsGame::StoreViewType view);
  void SetData(const StoreManager::StoreItems& items);
  void OnSelectedChoose(const StoreUI& entry);
  // Asks first (price, item, balance after); the purchase itself is Purchase.
  engine::Task OnBuyProcess(std::shared_ptr<StoreItemObject> item, bool useFragment);
  engine::Task Purchase(std::shared_ptr<StoreItemObject> item, vastion::Enums::Currencies currency);

  // The list of StoreManager a filter shows.
  const StoreManager::StoreItems& ViewList(EnumsGame::StoreViewType view) const;

 private:
  void BindFields();
  void SetTexts();
  void ShowBalances();
  engine::Toggle* ToggleOf(EnumsGame::StoreViewType view) const;
};

}  // namespace pairly
