#include "Scripts/Layouts/ChangeAPSettings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "Engine/Layout/FieldBinder.h"
#include "Engine/Layout/LayoutLoader.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/BackKeyHold.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {
namespace {

using EnumsGame::StoreItemType;
using EnumsGame::StoreViewType;
using vastion::Enums::Currencies;
using vastion::Gaia;
using vastion::Hermes;
using vastion::UIHelper;

// Ties a view to the text key of its toggle's label.
struct Filter {
  StoreViewType view;
  const char* labelKey;
};
// Drives the listeners, the labels and the radio state of the toggles. A new view needs an entry
// here as well as a case in ToggleOf and in ViewList.
constexpr std::array<Filter, 5> Filters{{
    {StoreViewType::VIEW_ALL, "PROFILE_RB_ALL"},
    {StoreViewType::VIEW_OWNED, "PROFILE_RB_OWNED"},
    {StoreViewType::VIEW_NOT_OWNED, "PROFILE_RB_NOT_OWNED"},
    {StoreViewType::VIEW_FROM_EVENT, "PROFILE_RB_FROM_EVENT"},
    {StoreViewType::VIEW_REGULAR, "PROFILE_RB_REGULAR"},
}};

bool IsBackgroundStore(const GameContext& game) { return game.shared().storeType == StoreItemType::BACKGROUND_ITEM; }

}  // namespace

void ChangeAPSettings::Awake() {
  BindFields();
  SetTexts();
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  for (const Filter& filter : Filters) {
    if (engine::Toggle* toggle = ToggleOf(filter.view)) {
      toggle->onValueChanged.AddListener([this, view = filter.view](bool) { OnFilterUpdate(view); });
    }
  }
  Game().store().SplitData(Game().shared().storeType);
}

void ChangeAPSettings::BindFields() {
  engine::FieldBinder bind(*element(), "ChangeAPSettings");
  contentList = bind.Get<engine::ScrollList>("contentList");
  blocker = bind.Find("blocker");
  popupNEC = bind.Get<PopupNEC>("popupNEC");
  popupConfirmation = bind.Get<PopupConfirmation>("popupConfirmation");
  popupPlayfabError = bind.Find("popupPlayfabError");
  btnBack = bind.Get<engine::Button>("btnBack");
  txtTitle = bind.Get<engine::Text>("txtTitle");
  txtFilter = bind.Get<engine::Text>("filters/txtFilter");
  txtGold = bind.Get<engine::Text>("balances/gold/txtGold");
  txtFragment = bind.Get<engine::Text>("balances/fragment/txtFragment");
  rbAll = bind.Get<engine::Toggle>("filters/rbAll");
  rbOwned = bind.Get<engine::Toggle>("filters/rbOwned");
  rbNotOwned = bind.Get<engine::Toggle>("filters/rbNotOwned");
  rbFromEvent = bind.Get<engine::Toggle>("filters/rbFromEvent");
  rbRegular = bind.Get<engine::Toggle>("filters/rbRegular");
}

void ChangeAPSettings::SetTexts() {
  Game().hermes().SetLocalized(txtTitle, IsBackgroundStore(Game()) ? "PROFILE_BACKGROUND" : "PROFILE_BACK_CARD");
  Game().hermes().SetLocalized(txtFilter, "PROFILE_FILTER");
  for (const Filter& filter : Filters) Game().hermes().SetLocalizedChild(ToggleOf(filter.view), "Label", filter.labelKey);
  // The fragments of the other kind buy nothing here.
  const bool background = IsBackgroundStore(Game());
  UIHelper::Show(element()->Find("balances/fragment/imgFC"), !background);
  UIHelper::Show(element()->Find("balances/fragment/imgFB"), background);
}

void ChangeAPSettings::Start() {
  AddSceneStack(true);
  UIHelper::Show(popupPlayfabError, false);
  UIHelper::Show(blocker, false);
  Game().gaia().AddPopup(std::string(GameVariables::POPUP_NEC), popupNEC);
  Game().gaia().AddPopup(std::string(GameVariables::POPUP_CONFIRMATION), popupConfirmation);
  ShowBalances();
  Game().store().onBalancesChanged.AddListenerWhile(
      [self = engine::Ref<const ChangeAPSettings>(this)] { return static_cast<bool>(self); },
      [this] { ShowBalances(); });
  OnFilterUpdate(StoreViewType::VIEW_ALL);
}

void ChangeAPSettings::ShowBalances() {
  const StoreManager& store = Game().store();
  if (txtGold != nullptr) txtGold->text = std::to_string(store.playerGolds);
  if (txtFragment != nullptr) {
    txtFragment->text = std::to_string(IsBackgroundStore(Game()) ? store.playerFragBackground : store.playerFragCard);
  }
}

engine::Toggle* ChangeAPSettings::ToggleOf(StoreViewType view) const {
  switch (view) {
    case StoreViewType::VIEW_ALL: return rbAll;
    case StoreViewType::VIEW_OWNED: return rbOwned;
    case StoreViewType::VIEW_NOT_OWNED: return rbNotOwned;
    case StoreViewType::VIEW_FROM_EVENT: return rbFromEvent;
    case StoreViewType::VIEW_REGULAR: return rbRegular;
  }
  // Reached only by a value outside the cases above.
  return nullptr;
}

const StoreManager::StoreItems& ChangeAPSettings::ViewList(StoreViewType view) const {
  const StoreManager& store = Game().store();
  switch (view) {
    case StoreViewType::VIEW_OWNED: return store.listOwned;
    case StoreViewType::VIEW_NOT_OWNED: return store.listNotOwned;
    case StoreViewType::VIEW_FROM_EVENT: return store.listFromEvent;
    case StoreViewType::VIEW_REGULAR: return store.listRegular;
    case StoreViewType::VIEW_ALL: break;
  }
  return store.listAll;
}

void ChangeAPSettings::LogicRadioButtonView(StoreViewType view) {
  currentView = view;
  for (const Filter& filter : Filters) {
    // Set without notifying, because each toggle's listener calls OnFilterUpdate, which leads back
    // here.
    if (engine::Toggle* toggle = ToggleOf(filter.view)) toggle->SetIsOnWithoutNotify(filter.view == view);
  }
}

void ChangeAPSettings::OnFilterUpdate(StoreViewType view) {
  LogicRadioButtonView(view);
  SetData(ViewList(view));
}

// Replaces the whole list: the old entries are retired, then one entry per item is built and wired
// to the purchase or choice it offers.
void ChangeAPSettings::SetData(const StoreManager::StoreItems& items) {
  if (contentList == nullptr || contentList->content() == nullptr) return;
  engine::Element& content = *contentList->content();
  for (const auto& entry : content.children()) {
    // Hidden at once so the list arranges without it; gone at the end of the frame.
    entry->SetActive(false);
    entry->Destroy();
  }
  // A copy: a view may be rebuilt while the entries made from it still run their actions.
  const StoreManager::StoreItems shown = items;
  for (const auto& item : shown) {
    auto built = engine::LayoutLoader::LoadPrefab(std::string(storeUI));
    built->SetName(item->ItemID());
    // Taken before the move below, which leaves built empty.
    StoreUI* entry = built->GetComponent<StoreUI>();
    content.AdoptChild(std::move(built));
    // The element stays in the list even without its StoreUI, but gets no data or actions.
    if (entry == nullptr) continue;
    entry->SetDataStore(item);
    // The item is captured by value, so it stays alive for the purchase even when the lists are
    // split again meanwhile.
    if (entry->btnBuy != nullptr) entry->btnBuy->onClick.AddListener([this, item] { StartCoroutine(OnBuyProcess(item, false)); });
    if (entry->btnBuyFrag != nullptr) {
      entry->btnBuyFrag->onClick.AddListener([this, item] { StartCoroutine(OnBuyProcess(item, true)); });
    }
    if (entry->btnSelect != nullptr) entry->btnSelect->onClick.AddListener([this, entry] { OnSelectedChoose(*entry); });
  }
  contentList->ScrollTo(0);
}

void ChangeAPSettings::OnSelectedChoose(const StoreUI& entry) {
  if (!entry.storeItem) return;
  SaveManager& save = Game().save();
  if (IsBackgroundStore(Game())) {
    const auto background = StoreUI::BackgroundOf(*entry.storeItem);
    if (!background) return;
    save.playerData.SetBackgroundAP(*background);
  } else {
    const auto backCard = StoreUI::BackCardOf(*entry.storeItem);
    if (!backCard) return;
    save.playerData.SetBackCard(*backCard);
  }
  save.UpdatePlayerData();
  // The service's copy of the record replaces the device's at the next start: without it a
  // choice made after the last match would be undone by a restart.
  if (vastion::Pandora& pandora = Game().pandora(); pandora.playerPandora) pandora.playerPandora->SavePlayerDataOnline();
  Game().calliope().PlaySFX(0);
  OnFilterUpdate(StoreViewType::VIEW_OWNED);
}

engine::Task ChangeAPSettings::OnBuyProcess(std::shared_ptr<StoreItemObject> item, bool useFragment) {
  Game().calliope().PlaySFX(0);
  if (!item || !item->CatalogItem()) co_return;
  const Currencies currency = !useFragment ? Currencies::GD
                              : item->CurrencyFragment() == Currencies::FC ? Currencies::FC
                                                                           : Currencies::FB;
  StoreManager& store = Game().store();
  const std::int32_t price = StoreManager::PriceOf(*item->CatalogItem(), currency);
  const std::int32_t missing = store.Missing(*item->CatalogItem(), currency);
  if (missing > 0) {
    if (popupNEC != nullptr) popupNEC->ShowNEC(missing, currency);
    Game().gaia().OpenPopup(std::string(GameVariables::POPUP_NEC));
    co_return;
  }
  if (popupConfirmation == nullptr) co_return;
  const std::string gives =
      Game().hermes().GetString(IsBackgroundStore(Game()) ? "PURCHASE_GIVES_BG" : "PURCHASE_GIVES_BC", Game().hermes().GetString(item->ItemID()));
  popupConfirmation->AskToSpend([this, item, currency] { return Purchase(item, currency); }, gives, price, currency,
                                store.BalanceOf(currency) - price);
  Game().gaia().OpenPopup(std::string(GameVariables::POPUP_CONFIRMATION));
}

engine::Task ChangeAPSettings::Purchase(std::shared_ptr<StoreItemObject> item, Currencies currency) {
  UIHelper::Show(blocker, true);
  // The back key would leave with the purchase on its way, and nobody left to show it.
  const vastion::BackKeyHold hold(Game().gaia(), nameLayout);
  StoreManager& store = Game().store();
  StoreManager::Purchase outcome = StoreManager::Purchase::Refused;
  co_await store.Buy(item->CatalogItem(), currency, outcome);
  const bool bought = outcome == StoreManager::Purchase::Bought;
  store.SplitData(Game().shared().storeType);
  OnFilterUpdate(bought ? StoreViewType::VIEW_OWNED : currentView);
  UIHelper::Show(blocker, false);
}

}  // namespace pairly
