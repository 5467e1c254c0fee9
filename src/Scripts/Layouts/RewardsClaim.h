#pragma once
// The reward choice of a season whose trophy target is reached: the season's match background,
// its card back (both bought with the trophies), or a fixed amount of gold.
#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Scripts/Popups/PopupConfirmation.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class RewardsClaim : public GameScreen {
 public:
  // What the player takes.
  enum Reward { BACKGROUND = 1, BACK_CARD = 2, GOLD = 3 };

  PopupConfirmation* popupConfirmation = nullptr;
  engine::Element* popupErrorPlayfab = nullptr;
  engine::Element* loading = nullptr;
  engine::Button* btnBack = nullptr;
  engine::Text* txtTittle = nullptr;
  engine::Image* imgBG = nullptr;
  engine::Image* imgBC = nullptr;
  engine::Text* txtInfo = nullptr;
  engine::Text* txtOwnedBG = nullptr;
  engine::Text* txtOwnedBC = nullptr;
  engine::Button* btnSelectBG = nullptr;
  engine::Button* btnSelectBC = nullptr;
  engine::Text* txtInfoOpt = nullptr;
  engine::Text* txtOptVal = nullptr;
  engine::Button* btnSelectOpt = nullptr;

  void Awake() override;
  void Start() override;

  void SetData();
  // An item the player owns already, or that the catalog does not sell, cannot be chosen; the
  // gold always can.
  void CheckOwnedItem();
  void OnSelect(int reward);
  engine::Task OnSelectProcess(int reward);
  // Puts the chosen item into use, when the player says so after taking it.
  engine::Task UseReward(int reward);

};

}  // namespace pairly
