#pragma once
// Not enough currency: shows which currency is short and by how much, and offers the shop
// for the currencies the shop sells (gold and energy); where the shop is no way (fragments, or
// the player is in the shop already) it says where that currency comes from instead.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Enums.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupNEC : public GamePopup {
 public:
  engine::Button* btnShop = nullptr;
  engine::Button* btnClose = nullptr;
  engine::Text* txtMissInfo = nullptr;
  engine::Text* txtValueMiss = nullptr;
  engine::Text* txtWhere = nullptr;
  engine::Image* imgGD = nullptr;
  engine::Image* imgFC = nullptr;
  engine::Image* imgFB = nullptr;
  engine::Image* imgEG = nullptr;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}

  // Called by the screen before it opens the popup: `valMiss` is the amount still missing.
  // `offerShop` false: the screen is the shop, whose way there would only load it again.
  void ShowNEC(int valMiss, vastion::Enums::Currencies cur, bool offerShop = true);
  // The shop button closes the popup here, then its binding opens the shop.
  void OnRedirectPopupNEC();
  // The energy a result's Retry or Next found missing once the match was paid, shown (once) by
  // the menu screen the player came back to.
  static void ShowEnergyMissingAfterResult(const GameContext& game, PopupNEC* popup);

 private:
  void SetTexts();
  // The currency short, for the shop to open on its tab.
  vastion::Enums::Currencies m_short = vastion::Enums::Currencies::GD;
  bool m_offerShop = true;
};

}  // namespace pairly
