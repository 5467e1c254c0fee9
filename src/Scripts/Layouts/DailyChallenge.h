#pragma once
// The daily challenge: today's board size, the player's best time and rank today, the day's top
// ten and the players around them, the time until the next challenge, and Play, which deals the
// day's board (the same for every player, free of energy) on the match board with a rising
// clock. It reads everything afresh each time it shows, so it is current after every try.
#include <array>
#include <cstdint>
#include <string>

#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Scripts/Managers/DailyChallengeManager.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class DailyChallenge : public GameScreen {
 public:
  engine::Button* btnBack = nullptr;
  engine::Button* btnPlay = nullptr;
  engine::Text* txtTitle = nullptr;
  engine::Text* txtBoard = nullptr;
  engine::Text* txtBest = nullptr;
  engine::Text* txtRank = nullptr;
  engine::Text* txtNext = nullptr;
  engine::Text* txtDayTurns = nullptr;
  engine::Text* txtTop = nullptr;
  engine::Text* txtAround = nullptr;
  engine::Text* txtEmpty = nullptr;
  engine::Text* txtAroundEmpty = nullptr;
  std::array<engine::Text*, DailyChallengeManager::TopRows> rowsTop{};
  std::array<engine::Text*, DailyChallengeManager::AroundRows> rowsAround{};

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Task Refresh();
  void ShowChallenge();
  void ShowRows();
  void OnPlay();

  // The day ended on this screen: the next day's challenge was asked for (once).
  bool m_newDayAsked = false;
};

}  // namespace pairly
