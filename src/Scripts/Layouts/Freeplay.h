#pragma once
// Free mode: three board sizes, no clock, no reward and no energy; Play starts a match at once.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"
#include "Scripts/Base/Mission.h"
#include "Scripts/EnumsGame.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class Freeplay : public GameScreen {
 public:
  engine::Button* btnBack = nullptr;
  engine::Button* btnPlay = nullptr;
  engine::Text* txtDescription = nullptr;
  engine::Toggle* rbEasy = nullptr;
  engine::Toggle* rbMedium = nullptr;
  engine::Toggle* rbHard = nullptr;

  EnumsGame::LevelFreeMode selectedLevel = EnumsGame::LevelFreeMode::FREE_MODE_EASY;
  // Carries only the chosen number of pairs to the match.
  Mission mission;

  void Awake() override;
  void Start() override;

  void UpdateUILevel(EnumsGame::LevelFreeMode level);
  void OnPlayBtn();

 private:
  engine::Toggle* ToggleOf(EnumsGame::LevelFreeMode level) const;
  void ShowSelectedBackCard();
};

}  // namespace pairly
