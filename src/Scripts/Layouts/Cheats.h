#pragma once
// The cheats menu of a cheat build: currency grants and removals through the service's own
// functions, every campaign mission open, a reset of the game, an easy seasonal board, a test
// notification and a forced crash. Only a cheat build registers the screen (RegisterCheatScreens); the shipped
// build has no way to it.
#include "Engine/Ui/Button.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class Cheats : public GameScreen {
 public:
  engine::Button* btnBack = nullptr;
  engine::Button* btnAddGold = nullptr;
  engine::Button* btnAddFCFB = nullptr;
  engine::Button* btnReset = nullptr;
  engine::Button* btnAllCampaign = nullptr;
  engine::Button* btnFillEnergy = nullptr;
  engine::Button* btnZeroEnergy = nullptr;
  engine::Button* btnZeroGold = nullptr;
  engine::Button* btnEasyEvent = nullptr;
  engine::Button* btnLocalPN = nullptr;
  engine::Button* btnTestCrash = nullptr;

  // The pairs of a seasonal board after EasySeasonal.
  static constexpr int EasySeasonalPairs = 3;
  // The energy FullEnergies fills up to.
  static constexpr int FullEnergy = 10;
  // How soon after the press the test notification falls due.
  static constexpr double TestNotificationSeconds = 3;

  void Awake() override;
  void Start() override;

  void GiveGolds();
  void AddFCFB();
  void UnlockAllMissions();
  void ResetGame();
  void FullEnergies();
  void ZeroEnergy();
  void ZeroGold();
  void EasySeasonal();
  // Schedules a notification a few seconds from now, straight through the platform object.
  void TestLocalPN();
  [[noreturn]] void TestCrash();
};

}  // namespace pairly
