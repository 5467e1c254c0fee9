#pragma once
// The loading screen between the menus and the match board: it runs what must finish before the
// next screen shows (charging and dealing before a match, paying out and saving after it), then
// loads that screen in the background.
#include <cstdint>
#include <memory>

#include "Engine/Engine.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class Loading : public vastion::LayoutBase {
 public:
  std::shared_ptr<const engine::AsyncLoad> loadScene;

  void Start() override;

 private:
  engine::Task Sequence();
  engine::Task ToActionPhase();
  engine::Task BackToMenu();
  engine::Task UnlockAllMissions();
  engine::Task ResetGame();
  // Starts the background load of `screen` (at most once per visit) and waits for it.
  engine::Task LoadInBackground(const char* screen);
  // Pays the reward of a won match through the server functions and counts the achievements.
  static void PayOut(const class ActionPhaseManager& match);
  // A seasonal win: gold and trophies up to the running season's target; reaching it marks the
  // season's reward as waiting.
  static void PayOutSeasonal(std::int32_t rewards);
  engine::Task SaveOnline();
};

}  // namespace pairly
