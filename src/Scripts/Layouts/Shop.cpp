#include "Scripts/Layouts/Shop.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Engine/Layout/LayoutLoader.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/SharedData.h"
#include "Scripts/UI/ShopUI.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/BackKeyHold.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {
namespace {

using vastion::Enums::Currencies;
using vastion::Gaia;
using vastion::UIHelper;

// Shop.h starts currentSelect at a plain 1, which has to stay equal to GoldTab.
constexpr int FreeTab = 0;
constexpr int GoldTab = 1;
constexpr int EnergyTab = 2;

std::int32_t GoldPrice(const ShopItemObject& item) {
  return item.CatalogItem() ? StoreManager::PriceOf(*item.CatalogItem(), Currencies::GD) : 0;
}

constexpr const char* QuickBuyLine = "quickBuyCheapest=1";

}  // namespace

void Shop::Awake() {
  BindFields();
  Game().hermes().SetLocalizedChild(rbFree, "Label", "SHOP_FREE");
  Game().hermes().SetLocalizedChild(rbGold, "Label", "SHOP_GOLD");
  Game().hermes().SetLocalizedChild(rbEnergy, "Label", "SHOP_ENERGY");
  if (engine::Element* title = element()->Find("txtTitle")) {
    Game().hermes().SetLocalized(title->GetComponent<engine::Text>(), "HOME_BTN_SHOP");
  }
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  if (rbFree != nullptr) rbFree->onValueChanged.AddListener([this](bool) { UpdateUIShop(FreeTab); });
  if (rbGold != nullptr) rbGold->onValueChanged.AddListener([this](bool) { UpdateUIShop(GoldTab); });
  if (rbEnergy != nullptr) rbEnergy->onValueChanged.AddListener([this](bool) { UpdateUIShop(EnergyTab); });
  if (popupAdsReward != nullptr) popupAdsReward->OnClaimCB = [this] { OnClaimAds(); };
  if (tglQuickBuy != nullptr) {
    Game().hermes().SetLocalizedChild(tglQuickBuy, "Label", "SHOP_QUICK_BUY");
    tglQuickBuy->SetIsOnWithoutNotify(QuickBuyChosen());
    tglQuickBuy->onValueChanged.AddListener([this](bool on) {
      Game().calliope().PlaySFX(0);
      ChooseQuickBuy(on);
    });
  }
  if (contentList != nullptr) m_listHeight = contentList->element()->size.y;
}

void Shop::BindFields() {
  engine::FieldBinder bind(*element(), "Shop");
  contentList = bind.Get<engine::ScrollList>("contentList");
  shopUI = bind.Get<ShopUI>("shopUI");
  popupNEC = bind.Get<PopupNEC>("popupNEC");
  popupAdsReward = bind.Get<PopupAdsReward>("popupAdsReward");
  popupConfirmation = bind.Get<PopupConfirmation>("popupConfirmation");
  popupPlayfabError = bind.Find("popupPlayfabError");
  btnBack = bind.Get<engine::Button>("btnBack");
  rbFree = bind.Get<engine::Toggle>("tabs/rbFree");
  rbGold = bind.Get<engine::Toggle>("tabs/rbGold");
  rbEnergy = bind.Get<engine::Toggle>("tabs/rbEnergy");
  blocker = bind.Find("blocker");
  txtGold = bind.Get<engine::Text>("txtGold");
  txtEnergy = bind.Get<engine::Text>("txtEnergy");
  note = bind.Find("note");
  txtNote = bind.Get<engine::Text>("note/txtNote");
  imgNoteEG = bind.Get<engine::Image>("note/imgNoteEG");
  tglQuickBuy = bind.Get<engine::Toggle>("tglQuickBuy");
  txtEmpty = bind.Get<engine::Text>("txtEmpty");
  bind.Find("contentList/content");
}

void Shop::Start() {
  AddSceneStack(true);
  UIHelper::Show(popupPlayfabError, false);
  UIHelper::Show(blocker, false);
  UIHelper::Show(shopUI, false);
  Gaia& gaia = Game().gaia();
  gaia.AddPopup(std::string(GameVariables::POPUP_NEC), popupNEC);
  gaia.AddPopup(std::string(GameVariables::POPUP_ADS_REWARD), popupAdsReward);
  gaia.AddPopup(std::string(GameVariables::POPUP_CONFIRMATION), popupConfirmation);
  UIHelper::Show(note, false);
  ShowGold();
  // The energy comes back on its own and purchases change the gold: the header shows what the
  // service last said, as soon as it says it.
  Game().store().onBalancesChanged.AddListenerWhile(
      [self = engine::Ref<const Shop>(this)] { return static_cast<bool>(self); }, [this] { ShowGold(); });
  // Sent here short of a currency, the player finds it on its tab; from anywhere else the shop
  // opens as it always did.
  SharedData& shared = Game().shared();
  const int tab = TabOf(shared.shopCurrency);
  shared.shopCurrency = Currencies::GD;
  UpdateUIShop(tab);
}

int Shop::TabOf(Currencies currency) { return currency == Currencies::EG ? EnergyTab : GoldTab; }

void Shop::Update() {
  const std::string key(GameVariables::POPUP_ADS_REWARD);
  Gaia& gaia = Game().gaia();
  vastion::AdsManager& ads = Game().ads();
  if (ads.IsUserFinishedWatchedAds() && !gaia.IsSpecificPopupOpen(key)) gaia.OpenPopup(key);
  if (m_watching && !ads.IsAdsPlaying()) {
    // The video is used, watched or not: the next one loads at once, so the entry comes back
    // as soon as it is there rather than on the next visit of the home screen.
    m_watching = false;
    if (!ads.IsUserFinishedWatchedAds()) ShowNote(Game().hermes().GetString("SHOP_ADS_NO_REWARD"), false);
    ads.LoadRewardedAds();
  }
  // The advert entry goes as soon as its video is used or the run's adverts are paid, and comes
  // as soon as a video has loaded: an entry whose video is gone would play nothing.
  if (currentSelect == FreeTab && IsAdsEntryShown() != IsAdsEntryOffered()) UpdateUIShop(FreeTab);
}

bool Shop::IsAdsEntryOffered() const {
  const vastion::AdsManager& ads = Game().ads();
  return ads.IsRewardedAdsAvailable() && ads.GetAdsCappingCount() < vastion::GameSettings::CAPPING_ADS_PER_SESSION;
}

bool Shop::IsAdsEntryShown() const {
  const engine::Element* content = contentList != nullptr ? contentList->content() : nullptr;
  if (content == nullptr) return false;
  // Entries taken down in this frame are still there, hidden, until its end.
  return std::ranges::any_of(content->children(), [](const auto& child) {
    // The name tells the advert entry from item entries, which SetData names by their item ids.
    return child->activeSelf() && !child->destroyRequested() && child->name() == AdsEntryName;
  });
}

void Shop::UpdateUIShop(int idx) {
  if (rbFree != nullptr) rbFree->SetIsOnWithoutNotify(idx == FreeTab);
  if (rbGold != nullptr) rbGold->SetIsOnWithoutNotify(idx == GoldTab);
  if (rbEnergy != nullptr) rbEnergy->SetIsOnWithoutNotify(idx == EnergyTab);
  currentSelect = idx;
  ClearEntries();
  if (idx == FreeTab) ShowAdsEntry();
  // The real-money bundles have no way to be paid for: the gold tab lists nothing.
  if (idx == EnergyTab) SetData(Game().store().listEnergyStore);
  // The note takes the one-tap choice's place while it shows.
  UIHelper::Show(tglQuickBuy, idx == EnergyTab && !(note != nullptr && note->activeSelf()));
  ShowEmptyNote(idx);
}

void Shop::ShowEmptyNote(int idx) {
  if (txtEmpty == nullptr) return;
  const char* key = idx == GoldTab ? "SHOP_GOLD_EMPTY" : idx == FreeTab && !IsAdsEntryOffered() ? "SHOP_FREE_EMPTY" : nullptr;
  txtEmpty->element()->SetActive(key != nullptr);
  if (key != nullptr) Game().hermes().SetLocalized(txtEmpty, key);
}

void Shop::ShowAdsEntry() {
  if (!IsAdsEntryOffered()) return;
  ShopUI* entry = AddEntry(AdsEntryName);
  if (entry == nullptr) return;
  // One entry's height, so that the list centres it.
  contentList->element()->size.y = entry->element()->size.y;
  entry->SetAsAdsButton();
  Game().ads().SetCallbackAfterWatch(nullptr);
  if (entry->btnBuy != nullptr) {
    entry->btnBuy->onClick.AddListener([this] {
      Game().calliope().PlaySFX(0);
      Game().ads().PlayRewardedAds();
      m_watching = true;
    });
  }
}

// Clears the list itself, so it can be called on its own. Null items are skipped, but a failed
// AddEntry ends the loop, as the next would fail for the same reason.
void Shop::SetData(const StoreManager::ShopItems& items) {
  ClearEntries();
  for (const auto& item : items) {
    if (!item) continue;
    ShopUI* entry = AddEntry(item->ItemID());
    if (entry == nullptr) return;
    entry->SetDataShop(item);
    if (entry->btnBuy != nullptr) {
      entry->btnBuy->onClick.AddListener([this, entry] { StartCoroutine(OnBuyProcess(entry)); });
    }
  }
}

void Shop::ClearEntries() {
  if (contentList == nullptr || contentList->content() == nullptr) return;
  // Hidden at once, so that the list arranges only the new entries in this frame already.
  for (const auto& child : contentList->content()->children()) {
    child->SetActive(false);
    child->Destroy();
  }
  // Undoes the one-entry height of the advert tab; without it the energy list would stay that
  // short.
  contentList->element()->size.y = m_listHeight;
  contentList->ScrollTo(0);
}

// Returns null when the list has no content element or the prefab carries no ShopUI. The list owns
// the entry, so the pointer holds just until ClearEntries destroys it.
ShopUI* Shop::AddEntry(const std::string& name) {
  engine::Element* content = contentList != nullptr ? contentList->content() : nullptr;
  if (content == nullptr) return nullptr;
  auto built = engine::LayoutLoader::LoadPrefab(EntryPrefab);
  built->SetName(name);
  built->SetActive(true);
  engine::Element& entry = content->AdoptChild(std::move(built));
  return entry.GetComponent<ShopUI>();
}

engine::Task Shop::OnBuyProcess(ShopUI* entry) {
  Game().calliope().PlaySFX(0);
  // Kept: the entry goes when the list is rebuilt.
  const std::shared_ptr<ShopItemObject> item = entry->shopItem;
  if (!item || item->IsUseRealMoney()) co_return;
  StoreManager& store = Game().store();
  const std::int32_t price = GoldPrice(*item);
  const std::int32_t missing = item->CatalogItem() ? store.Missing(*item->CatalogItem(), Currencies::GD) : 0;
  if (missing > 0) {
    // Already in the shop: its way here would only load the shop again on top of itself.
    if (popupNEC != nullptr) popupNEC->ShowNEC(missing, Currencies::GD, false);
    Game().gaia().OpenPopup(std::string(GameVariables::POPUP_NEC));
    co_return;
  }
  if (!item->CatalogItem()) co_return;
  if (IsQuickBuyPack(*item) && QuickBuyChosen()) {
    StartCoroutine(Purchase(item));
    co_return;
  }
  if (popupConfirmation == nullptr) co_return;
  const vastion::Hermes& hermes = Game().hermes();
  const std::string gives = hermes.GetString("PURCHASE_GIVES_PACK", hermes.GetString(ShopUI::TitleKey(item->ItemID())),
                                             PopupConfirmation::AmountText(Game().hermes(), item->Content(), Currencies::EG));
  popupConfirmation->AskToSpend([this, item] { return Purchase(item); }, gives, price, Currencies::GD,
                                store.playerGolds - price);
  Game().gaia().OpenPopup(std::string(GameVariables::POPUP_CONFIRMATION));
}

engine::Task Shop::Purchase(std::shared_ptr<ShopItemObject> item) {
  UIHelper::Show(blocker, true);
  // The back key would leave with the purchase on its way, and nobody left to show it.
  const vastion::BackKeyHold hold(Game().gaia(), nameLayout);
  StoreManager::Purchase outcome = StoreManager::Purchase::Refused;
  co_await Game().store().Buy(item->CatalogItem(), Currencies::GD, outcome);
  UIHelper::Show(blocker, false);
  if (outcome == StoreManager::Purchase::Bought) {
    ShowNote(Game().hermes().GetString("SHOP_BOUGHT", "+" + std::to_string(item->Content())), true);
  }
}

// Nothing is paid here; the claim just needs the label brought up to date.
void Shop::OnClaimAds() { ShowGold(); }

void Shop::ShowGold() {
  const StoreManager& store = Game().store();
  if (txtGold != nullptr) txtGold->text = std::to_string(store.playerGolds);
  if (txtEnergy != nullptr) txtEnergy->text = std::to_string(store.playerEnergies);
}

void Shop::ShowNote(const std::string& text, bool energyIcon) {
  if (note == nullptr || txtNote == nullptr) return;
  txtNote->text = text;
  UIHelper::Show(imgNoteEG, energyIcon);
  note->SetActive(true);
  UIHelper::Show(tglQuickBuy, false);
  StopCoroutine(m_noteTask);
  m_noteTask = StartCoroutine(HideNoteLater());
}

engine::Task Shop::HideNoteLater() {
  co_await engine::WaitSeconds{NoteSeconds};
  UIHelper::Show(note, false);
  UIHelper::Show(tglQuickBuy, currentSelect == EnergyTab);
}

bool Shop::IsQuickBuyPack(const ShopItemObject& item) const {
  const auto& packs = Game().store().listEnergyStore;
  const ShopItemObject* cheapest = nullptr;
  for (const auto& pack : packs) {
    if (pack && (cheapest == nullptr || pack->Price() < cheapest->Price())) cheapest = pack.get();
  }
  return cheapest != nullptr && cheapest->ItemID() == item.ItemID();
}

bool Shop::QuickBuyChosen() const { return Game().hestia().LoadDataCustom(ChoicesFile) == QuickBuyLine; }

void Shop::ChooseQuickBuy(bool on) const {
  vastion::Hestia& files = Game().hestia();
  if (on) {
    files.SaveCustomData(ChoicesFile, QuickBuyLine);
  } else {
    files.DeleteFileCustom(ChoicesFile);
  }
}

}  // namespace pairly
