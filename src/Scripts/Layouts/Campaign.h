#pragma once
// The campaign: one stage at a time as twelve mission buttons, with arrows to page between
// stages. An open mission opens the start popup; a locked one says which win opens it.
#include <array>
#include <cstdint>
#include <vector>

#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Base/Mission.h"
#include "Scripts/GameBehaviour.h"
#include "Scripts/Managers/CampaignBestTimes.h"
#include "Scripts/Popups/PopupNEC.h"
#include "Scripts/Popups/PopupStart.h"
#include "Scripts/UI/LevelUI.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class Campaign : public GameScreen {
 public:
  static constexpr int MissionsPerStage = 12;

  PopupStart* popupStart = nullptr;
  PopupNEC* popupNEC = nullptr;
  engine::Button* btnBack = nullptr;
  engine::Button* btnLeft = nullptr;
  engine::Button* btnRight = nullptr;
  engine::Text* txtStage = nullptr;
  engine::Text* txtEnergy = nullptr;
  engine::Text* txtLocked = nullptr;
  // UIlevel1 … UIlevel12 of the mission grid, in display order.
  std::array<LevelUI*, MissionsPerStage> UIlevel{};

  std::vector<std::vector<Mission>> dataMissionUI;
  std::int32_t currentStage = 1;

  void Awake() override;
  void Start() override;

  void SetDataCampaign();
  void OnCampaignSelect(const Mission& mission);
  void OnArrowButton(bool isLeft);
  void HandleArrowButtons();

 private:
  // The missions of the stage shown; none when the stage has no group.
  const std::vector<Mission>* ShownStage() const;
  void OnLevelPressed(int index);
  // "Mission 5 is locked: win mission 4 to open it", for a while.
  void ShowLocked(const Mission& mission);
  // Whether mission `index` of the stage shown has been won: only winning it opens the mission
  // after it (the next in the player's order, perhaps on the next stage); the very last
  // mission is won once a best time has been recorded for it.
  bool IsFinished(int index) const;

  // Read again whenever the stage is shown.
  CampaignBestTimes m_bestTimes;
  engine::TaskHandle m_lockedNotice;
};

}  // namespace pairly
