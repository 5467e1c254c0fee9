#pragma once
// One entry of the shop's list: an energy pack (or a gold bundle) with its picture, title,
// amount and price, or the entry that offers gold for watching a rewarded advert.
#include <memory>

#include "Engine/Core/Behaviour.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Base/ShopItemObject.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class ShopUI : public GameBehaviour<> {
 public:
  engine::Image* imgShop = nullptr;
  engine::Image* imgGD = nullptr;
  engine::Image* imgEG = nullptr;
  engine::Button* btnBuy = nullptr;
  engine::Text* txtTitle = nullptr;
  engine::Text* txtTitleAds = nullptr;
  engine::Text* txtContent = nullptr;
  engine::Text* txtPrice = nullptr;
  // The record shown; none on the advert entry.
  std::shared_ptr<ShopItemObject> shopItem;

  void Awake() override;
  void SetDataShop(std::shared_ptr<ShopItemObject> item);
  void SetAsAdsButton();

  // The localization key of an entry's title: the two real-money bundles have their own,
  // every other entry is titled by its item id.
  static std::string TitleKey(const std::string& itemID);
};

}  // namespace pairly
