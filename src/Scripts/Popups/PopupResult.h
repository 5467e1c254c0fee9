#pragma once
// The end of a match: the win half with the reward (gold, and as many trophies in a seasonal
// match, nothing in free mode) or the loss half, each with what the player did (pairs,
// attempts, time). OK goes back through the loading screen to the menu; Retry plays the match
// again and, after a campaign win, Next plays the mission it opened, each showing the energy it
// costs. The back key leaves as OK does (the match it ends cannot go on); Enter presses the
// main button: Next when offered, Retry after a loss, otherwise OK.
#include <optional>
#include <string>

#include "Engine/Core/Element.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/EnumsGame.h"
#include "Scripts/GameBehaviour.h"
#include "Scripts/Managers/MatchReplay.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

// What the player did in a match, as the board counted it.
struct MatchStats {
  int pairsFound = 0;
  int pairsDealt = 0;
  int attempts = 0;  // pairs of cards turned, matched or not
  int seconds = 0;   // whole seconds played
};

class PopupResult : public GamePopup {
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
  engine::Text* txtValueTrophy = nullptr;
  engine::Button* btnRetryWin = nullptr;
  engine::Button* btnNextWin = nullptr;
  engine::Button* btnRetryLose = nullptr;

  void Awake() override;
  void OpenPopup() override {}
  void ClosePopup() override {}

  // The board calls one of these just before it opens the popup.
  void ShowWin(EnumsGame::GameType type, const MatchStats& stats);
  void ShowLose(const MatchStats& stats);
  // A daily challenge's answer from the service (rank, the day's best), in the reward's place.
  void ShowDailyOutcome(const std::string& line);
  // "Pairs: 5 / 6   Attempts: 9   Time: 1:05" in the current language.
  std::string StatsText(const MatchStats& stats) const;

 private:
  // Where the layout puts the rows of the win half, for a win that pays and one that does not.
  struct Rows {
    float title = 0;
    float stats = 0;
    float buttons = 0;
    float panelHeight = 0;
    float goldX = 0;
    float valueX = 0;
  };
  Rows m_rows;
  engine::Element* m_panel = nullptr;
  engine::Element* m_winButtons = nullptr;
  std::optional<QueuedMatch> m_retry;
  std::optional<QueuedMatch> m_next;

  void OnNextButton();
  void OnReplay(const std::optional<QueuedMatch>& match);
  // Shows `button` when `match` is offered, with the energy it costs.
  static void ShowOffer(engine::Button* button, const std::optional<QueuedMatch>& match);
  // The main button stands out and is the one Enter presses.
  static void Emphasise(engine::Button* button, bool main);
  void PlaceWinRows(bool paid, bool seasonal);
};

}  // namespace pairly
