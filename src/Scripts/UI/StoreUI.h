#pragma once
// One entry of the cosmetics store: a card back or a match background with its title, its gold
// and fragment prices and the buttons the player may use on it — buy with gold, buy with
// fragments, or select an owned one. The item in use shows a mark instead of buttons; an event
// item is never sold here.
#include <memory>
#include <optional>

#include "Engine/Core/Behaviour.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Base/StoreItemObject.h"
#include "Scripts/EnumsGame.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class StoreUI : public GameBehaviour<> {
 public:
  engine::Image* imgLandscape = nullptr;  // background preview
  engine::Image* imgPortrait = nullptr;   // card-back picture
  // The price group: the gold icon, the fragment icons and the frames behind the prices.
  engine::Image* imgIcon = nullptr;
  engine::Image* imgFC = nullptr;
  engine::Image* imgFB = nullptr;
  engine::Image* imgCnt = nullptr;
  engine::Image* imgCnt2 = nullptr;
  engine::Text* txtTittle = nullptr;
  engine::Text* txtPrice = nullptr;
  engine::Text* txtPriceFrag = nullptr;
  engine::Text* txtSelected = nullptr;
  engine::Text* txtFromEvent = nullptr;
  engine::Button* btnBuy = nullptr;
  engine::Button* btnBuyFrag = nullptr;
  engine::Button* btnSelect = nullptr;
  std::shared_ptr<StoreItemObject> storeItem;

  void Awake() override;
  void SetDataStore(std::shared_ptr<StoreItemObject> item);

  // The enumerator an item stands for: its id read without regard to case; none for an id
  // that names no card back (or background).
  static std::optional<EnumsGame::BackCardImage> BackCardOf(const StoreItemObject& item);
  static std::optional<EnumsGame::BackgroundAPImage> BackgroundOf(const StoreItemObject& item);
  // Whether the player's record has this item in use.
  bool IsSelected(const StoreItemObject& item) const;
  // Whether the catalog sells the item for this currency at all: a price the catalog does not
  // list would be refused by the backend.
  static bool IsPricedIn(const StoreItemObject& item, vastion::Enums::Currencies currency);

 private:
  void ShowPicture();
  void ShowPrices(bool shown);
};

}  // namespace pairly
