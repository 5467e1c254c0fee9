#pragma once
// The end of a match: the win half with the reward (gold, or trophies in a seasonal match,
// nothing in free mode) or the loss half, each with what the player did (pairs, attempts,
// time). Either OK button goes back through the loading screen; the back key does not close
// it, since the match it ends cannot go on.
#include <string>

#include "Engine/Core/Element.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/EnumsGame.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

// What the player did in a match, as the board counted it.
struct MatchStats {
  int pairsFound = 0;
  int pairsDealt = 0;
  int attempts = 0;  // pairs of cards turned, matched or not
  int seconds = 0;   // whole seconds played
};

class PopupResult : public vastion::PopupBase {
 public:
  engine::Element* objWin = nullptr;
  engine::Element* objLose = nullptr;
  engine::Image* imgGold = nullptr;
  engine::Image* imgTrophy = nullptr;
  engine::Text* txtTitle = nullptr;
  engine::Text* txtReward = nullptr;
  engine::Text* txtValue = nullptr;
  engine::Button* btnOKWin = nullptr;
  engine::Text* txtLose = nullptr;
  engine::Text* txtDetailLose = nullptr;
  engine::Button* btnOKLose = nullptr;
  engine::Text* txtStatsWin = nullptr;
  engine::Text* txtStatsLose = nullptr;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}

  // The board calls one of these just before it opens the popup.
  void ShowWin(EnumsGame::GameType type, const MatchStats& stats);
  void ShowLose(const MatchStats& stats);
  // A daily challenge's answer from the service (rank, the day's best), in the reward's place.
  void ShowDailyOutcome(const std::string& line);
  // "Pairs: 5 / 6   Attempts: 9   Time: 1:05" in the current language.
  static std::string StatsText(const MatchStats& stats);

 private:
  // Heights of the stats line and of the reward in the layout.
  float m_statsRow = 0;
  float m_rewardRow = 0;
  void OnNextButton();
};

}  // namespace pairly
