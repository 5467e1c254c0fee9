#pragma once
// The match board: the dealt cards face down in their slots, two turned at a time, pairs kept
// face up with a glow and a chime, a wrong pair reddened with a soft sound and turned back after
// its wait; the clock of the match; the win or loss, after which the result popup shows. The
// rules of all that are deal::Match (Deal/Match.h): the board hands it the taps and each
// frame's time with what covers the board, draws what it answers, and records the end in
// ActionPhaseManager for the loading screen's payout.
//
// The back key: while the board shows it holds a handler on Gaia's back-key stack that opens the
// pause menu. The current popup's handler is above it and answers first — the pause menu, the
// quit question and the tutorial close (back on the pause menu resumes), the result leaves as
// its OK does — and the error popup, over everything, takes the key and does nothing. Nothing
// of this depends on the order the board and Gaia woke in.
#include <optional>
#include <vector>

#include "Deal/Match.h"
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
#include "Vastion/Gaia/BackKeyStack.h"

namespace engine {
class FieldBinder;
}

namespace pairly {

class APCampaign : public GameScreen {
 public:
  static constexpr int NormalSlots = 40;
  static constexpr int SeasonalSlots = 100;
  static constexpr float TurnBackSeconds = deal::Match::TurnBackSeconds;
  static constexpr float MoreTimeTurnBackSeconds = deal::Match::MoreTimeTurnBackSeconds;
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
  // A finger on `slot`: turned when the rules take the tap.
  void OnCardTouch(Card* slot);

  int SumPairing() const;
  // Pairs of cards turned so far, matched or not.
  int SumAttempts() const;
  // Seconds the match has been played, as its clock shows them; without a clock, the time
  // with no popup over the board.
  float PlayedSeconds() const;
  bool CanFlip() const;
  // Seconds left (campaign) or elapsed (seasonal, daily challenge); 0 without such a clock.
  float TimeCount() const;
  // The wait before a wrong pair turns back, fixed when the board is made.
  float TimeDelayToFlip() const { return _timeDelayToFlip; }

  void DescribeAll(engine::Description& out) const override;

 private:
  void BindSlots(engine::FieldBinder& bind, const char* field, int count, std::vector<Card*>& slots);
  // The board of the match's kind, its background, its cards and the banner.
  void SetUpBoard();
  std::vector<Card*>& SlotsInUse();
  bool IsSeasonal() const;
  // The rules of the match dealt now.
  deal::Match NewMatch() const;
  // What is over the board this frame, for the rules.
  deal::Cover CoverNow() const;
  // The pair just turned answers: both glow, or both show the miss.
  void ShowAttempt(const deal::MatchStep& step);
  void TurnBack();
  // The end the rules decided, recorded for the payout, and the result shown.
  void OnEnd();
  void ShowWin();
  // Sends a finished daily board's result and shows the service's answer on the result.
  engine::Task SubmitDaily();
  void ShowLose();
  void CompleteTutorial();
  MatchStats Stats() const;
  bool OnBackKey();
  void ShowMoves();
  // "01 : 30" for `seconds`.
  void ShowClock(float seconds);
  void SetQuitQuestion();

  // None until the board first shows: a tap before then turns nothing.
  std::optional<deal::Match> m_match;
  float _timeDelayToFlip = TurnBackSeconds;
  // Slots holding a dealt card: the first min(dealt, slots) of the board in use; a card's
  // position for the rules is its place here.
  std::vector<Card*> m_dealtSlots;
  vastion::BackKeyStack::Token m_backKey;
};

}  // namespace pairly
