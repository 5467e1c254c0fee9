#include "Scripts/UI/ShopUI.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Popups/PopupConfirmation.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {
namespace {

using vastion::Hermes;
using vastion::UIHelper;

}  // namespace

void ShopUI::Awake() {
  engine::FieldBinder bind(*element(), "ShopUI");
  imgShop = bind.Get<engine::Image>("imgShop");
  imgGD = bind.Get<engine::Image>("imgGD");
  imgEG = bind.Get<engine::Image>("imgEG");
  btnBuy = bind.Get<engine::Button>("btnBuy");
  txtTitle = bind.Get<engine::Text>("txtTitle");
  txtTitleAds = bind.Get<engine::Text>("txtTitleAds");
  txtContent = bind.Get<engine::Text>("txtContent");
  txtPrice = bind.Get<engine::Text>("txtPrice");
}

std::string ShopUI::TitleKey(const std::string& itemID) {
  if (itemID == GameVariables::STORE_ITEM_1) return "BUNDLE_GOLDS_1";
  if (itemID == GameVariables::STORE_ITEM_2) return "BUNDLE_GOLDS_2";
  return itemID;
}

void ShopUI::SetDataShop(std::shared_ptr<ShopItemObject> item) {
  shopItem = std::move(item);
  UIHelper::Show(txtTitleAds, false);
  UIHelper::Show(imgGD, false);
  UIHelper::Show(imgEG, false);
  if (!shopItem) return;
  Game().hermes().SetLocalized(txtTitle, TitleKey(shopItem->ItemID()));
  if (txtContent != nullptr) txtContent->text = Game().hermes().GetString("SHOP_CONTENT", std::to_string(shopItem->Content()));
  if (txtPrice != nullptr) txtPrice->text = std::to_string(shopItem->Price());
  Game().hermes().SetLocalizedChild(btnBuy, "label", "PROFILE_BTN_BUY");
  if (shopItem->IsUseRealMoney()) {
    if (imgShop != nullptr) imgShop->path = "iap/iap_gold";
    UIHelper::Show(txtPrice, false);
    return;
  }
  if (imgShop != nullptr) imgShop->path = "iap/iap_energy";
  UIHelper::Show(imgGD, true);
  UIHelper::Show(txtPrice, true);
}

void ShopUI::SetAsAdsButton() {
  for (engine::Component* part : std::initializer_list<engine::Component*>{imgGD, imgEG, txtTitle, txtPrice}) {
    UIHelper::Show(part, false);
  }
  UIHelper::Show(txtTitleAds, true);
  Game().hermes().SetLocalized(txtTitleAds, "SHOP_ADS_TITLE");
  // What one video pays, before the player gives it the time.
  UIHelper::Show(txtContent, true);
  if (txtContent != nullptr) {
    txtContent->text = Game().hermes().GetString(
        "SHOP_ADS_REWARD", PopupConfirmation::AmountText(Game().hermes(), GameVariables::ADS_REWARDS, vastion::Enums::Currencies::GD));
  }
  if (imgShop != nullptr) imgShop->path = "iap/video_img";
  Game().hermes().SetLocalizedChild(btnBuy, "label", "SHOP_ADS_WATCH");
}

}  // namespace pairly
