#include "Scripts/UI/StoreUI.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {
namespace {

using EnumsGame::StoreItemType;
using vastion::Enums::Currencies;
using vastion::Hermes;
using vastion::UIHelper;

// The enumerator names are upper case, so an upper-cased id reads as a case-blind match.
std::string UpperCase(std::string text) {
  // The lambda takes an unsigned char because toupper is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

void StoreUI::Awake() {
  engine::FieldBinder bind(*element(), "StoreUI");
  imgLandscape = bind.Get<engine::Image>("imgLandscape");
  imgPortrait = bind.Get<engine::Image>("imgPortrait");
  imgIcon = bind.Get<engine::Image>("imgIcon");
  imgFC = bind.Get<engine::Image>("imgFC");
  imgFB = bind.Get<engine::Image>("imgFB");
  imgCnt = bind.Get<engine::Image>("imgCnt");
  imgCnt2 = bind.Get<engine::Image>("imgCnt2");
  txtTittle = bind.Get<engine::Text>("txtTittle");
  txtPrice = bind.Get<engine::Text>("txtPrice");
  txtPriceFrag = bind.Get<engine::Text>("txtPriceFrag");
  txtSelected = bind.Get<engine::Text>("txtSelected");
  txtFromEvent = bind.Get<engine::Text>("txtFromEvent");
  btnBuy = bind.Get<engine::Button>("btnBuy");
  btnBuyFrag = bind.Get<engine::Button>("btnBuyFrag");
  btnSelect = bind.Get<engine::Button>("btnSelect");
}

void StoreUI::SetDataStore(std::shared_ptr<StoreItemObject> item) {
  storeItem = std::move(item);
  if (!storeItem) return;
  ShowPicture();
  if (txtTittle != nullptr) txtTittle->text = Game().hermes().GetString(storeItem->ItemID());
  if (txtPrice != nullptr) txtPrice->text = std::to_string(storeItem->Price());
  if (txtPriceFrag != nullptr) txtPriceFrag->text = std::to_string(storeItem->PriceFragment());
  Game().hermes().SetLocalizedChild(btnBuy, "label", "PROFILE_BTN_BUY");
  Game().hermes().SetLocalizedChild(btnBuyFrag, "label", "PROFILE_BTN_BUY");
  Game().hermes().SetLocalizedChild(btnSelect, "label", "PROFILE_BTN_SELECT");
  Game().hermes().SetLocalized(txtSelected, "PROFILE_SELECTED");
  Game().hermes().SetLocalized(txtFromEvent, "PROFILE_FROM_EVENT");

  const bool owned = storeItem->IsOwned();
  const bool forSale = !owned && !storeItem->FromEvent();
  ShowPrices(forSale);
  UIHelper::Show(btnBuy, forSale && IsPricedIn(*storeItem, Currencies::GD));
  UIHelper::Show(btnBuyFrag, forSale && IsPricedIn(*storeItem, storeItem->CurrencyFragment()));
  UIHelper::Show(btnSelect, owned);
  UIHelper::Show(txtFromEvent, storeItem->FromEvent());
  const bool selected = IsSelected(*storeItem);
  UIHelper::Show(txtSelected, selected);
  if (selected) {
    UIHelper::Show(btnBuy, false);
    UIHelper::Show(btnBuyFrag, false);
    UIHelper::Show(btnSelect, false);
  }
}

// The landscape image serves backgrounds and the portrait one everything else. An id that names no
// enumerator, or one without a picture, gives an empty path, so the previous item's picture is not
// kept.
void StoreUI::ShowPicture() {
  const bool background = storeItem->StoreItemType() == StoreItemType::BACKGROUND_ITEM;
  UIHelper::Show(imgLandscape, background);
  UIHelper::Show(imgPortrait, !background);
  if (background && imgLandscape != nullptr) {
    const auto value = BackgroundOf(*storeItem);
    imgLandscape->path = value ? ActionPhaseManager::GetBackground(*value, true).value_or("") : "";
  }
  if (!background && imgPortrait != nullptr) {
    const auto value = BackCardOf(*storeItem);
    imgPortrait->path = value ? ActionPhaseManager::GetBackCard(*value).value_or("") : "";
  }
}

// Each price is shown or hidden together with its frame. For an unowned item priced in both GD and
// FC, the gold group, the fragment price and imgFC appear while imgFB stays hidden.
void StoreUI::ShowPrices(bool shown) {
  const bool gold = shown && IsPricedIn(*storeItem, Currencies::GD);
  const bool fragments = shown && IsPricedIn(*storeItem, storeItem->CurrencyFragment());
  UIHelper::Show(imgIcon, gold);
  UIHelper::Show(imgCnt, gold);
  UIHelper::Show(txtPrice, gold);
  UIHelper::Show(imgCnt2, fragments);
  UIHelper::Show(txtPriceFrag, fragments);
  UIHelper::Show(imgFC, fragments && storeItem->CurrencyFragment() == Currencies::FC);
  UIHelper::Show(imgFB, fragments && storeItem->CurrencyFragment() == Currencies::FB);
}

std::optional<EnumsGame::BackCardImage> StoreUI::BackCardOf(const StoreItemObject& item) {
  return EnumsGame::BackCardFromName(UpperCase(item.ItemID()));
}

std::optional<EnumsGame::BackgroundAPImage> StoreUI::BackgroundOf(const StoreItemObject& item) {
  return EnumsGame::BackgroundFromName(UpperCase(item.ItemID()));
}

bool StoreUI::IsSelected(const StoreItemObject& item) const {
  const DataPlayerBase& record = Game().save().playerData;
  if (item.StoreItemType() == StoreItemType::BACKGROUND_ITEM) return BackgroundOf(item) == record.BackgroundAP();
  return BackCardOf(item) == record.BackCard();
}

// An item without a catalog entry counts as unpriced in every currency, which hides its prices and
// both buy buttons.
bool StoreUI::IsPricedIn(const StoreItemObject& item, Currencies currency) {
  if (!item.CatalogItem()) return false;
  return item.CatalogItem()->VirtualCurrencyPrices.contains(std::string(vastion::Enums::CurrencyCode(currency)));
}

}  // namespace pairly
