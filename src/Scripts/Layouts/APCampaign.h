#pragma once
// The match board: the dealt cards face down in their slots, two turned at a time, pairs kept
// face up with a glow and a chime, a wrong pair reddened with a soft sound and turned back after
// 0.4 s (longer in free mode for a player who asked for more time to look: nothing there is
// timed or paid); the clock of a campaign (counting down) or a seasonal match (counting up); and
// the win or loss, after which the result popup shows.
//
// Frame order of the back key. Gaia's back-key step and this board's both run in Update, and
// the engine runs Update in waking order; Gaia wakes at first loading, before any board, so in
// every frame Gaia's step runs first and the board's second. Gaia's step closes the current
// popup when it may close; the board's step then opens the pause menu only when the key is
// still unspent and no popup is current:
//   - no popup open: Gaia does not navigate (the board is reached through the loading screen,
//     whose name is in the exceptions, or as the only screen on the stack after first
//     loading), then the board opens the pause menu — one press, one pause menu;
//   - the pause menu, the tutorial or the confirmation open: Gaia closes it and the board
//     leaves the key alone, so back on the pause menu resumes the match;
//   - the result open: it may not close (the match is over), and the board opens nothing
//     over it: a finished match is left only through the result's button;
//   - the error popup shown: neither step does anything.
#include <vector>

#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Base/Card.h"
#include "Scripts/GameBehaviour.h"
#include "Scripts/Popups/PopupConfirmation.h"
#include "Scripts/Popups/PopupIGM.h"
#include "Scripts/Popups/PopupResult.h"
#include "Scripts/Popups/PopupTutorial.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace engine {
class FieldBinder;
}

namespace pairly {

class APCampaign : public GameScreen {
 public:
  static constexpr int NormalSlots = 40;
  static constexpr int SeasonalSlots = 100;
  static constexpr float TurnBackSeconds = 0.4f;
  static constexpr float MoreTimeTurnBackSeconds = 1.2f;
  // Effects in the audio manager's list (after the click).
  static constexpr int SfxPairFound = 1;
  static constexpr int SfxWrongPair = 2;

  PopupIGM* popupPause = nullptr;
  PopupTutorial* popupTutorial = nullptr;
  PopupResult* popupResult = nullptr;
  PopupConfirmation* popupConfirmation = nullptr;
  engine::Element* panelCards = nullptr;
  engine::Element* panelCardsSeasonal = nullptr;
  // The slots of the normal board (cards[0] … cards[39]) and of the seasonal board
  // (cardsSeasonalEvt[0] … [99]); each slot element carries an Image, a Button and this Card.
  std::vector<Card*> cards;
  std::vector<Card*> cardsSeasonalEvt;
  engine::Button* btnPause = nullptr;
  engine::Image* background = nullptr;
  engine::Text* txtTimer = nullptr;
  // The attempts so far, and in free mode the timer counting the time played: a match without
  // a clock of its own still shows how it goes.
  engine::Text* txtMoves = nullptr;

  // The pause menu, the confirmation or the result is the current popup: the clock stands.
  bool isPause() const;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ApplyDataCards();
  void SetTimer();
  void CheckIfMatch();
  void CheckCondition();
  void OnCardTouch(Card* slot);
  void SetHasPaired(Card* slot);
  engine::Task ResetFlipCards();

  int SumPairing() const { return sumPairing; }
  // Pairs of cards turned so far, matched or not.
  int SumAttempts() const { return sumAttempts; }
  // Seconds the match has been played, as its clock shows them; without a clock, the time
  // with no popup over the board.
  float PlayedSeconds() const;
  bool CanFlip() const { return canFlip; }
  // Seconds left (campaign) or elapsed (seasonal).
  float TimeCount() const { return timeCount; }
  // The wait before a wrong pair turns back, fixed when the board is made.
  float TimeDelayToFlip() const { return _timeDelayToFlip; }

  void DescribeAll(engine::Description& out) const override;

 private:
  void BindSlots(engine::FieldBinder& bind, const char* field, int count, std::vector<Card*>& slots);
  // The board of the match's kind, its background, its cards and the banner.
  void SetUpBoard();
  std::vector<Card*>& SlotsInUse();
  bool IsSeasonal() const;
  bool IsResultShown() const;
  void ShowWin();
  // Sends a finished daily board's result and shows the service's answer on the result.
  engine::Task SubmitDaily();
  void ShowLose();
  void CompleteTutorial();
  int SeasonalPairs() const;
  // The pair just turned answers: both glow, or both show the miss.
  void ShowAttempt(bool matched);
  int PairsToFind() const;
  MatchStats Stats() const;
  void OnBackKey();
  void ShowMoves();
  // "01 : 30" for `seconds`.
  void ShowClock(float seconds);
  void SetQuitQuestion();

  Card* firstCard = nullptr;
  Card* secondCard = nullptr;
  int sumPairing = 0;
  int sumAttempts = 0;
  float m_playSeconds = 0;  // with no popup over the board
  bool canFlip = false;
  float timeCount = 0;
  float _timeDelayToFlip = TurnBackSeconds;
  // Slots holding a dealt card: the first min(dealt, slots) of the board in use.
  std::vector<Card*> m_dealtSlots;
};

}  // namespace pairly
