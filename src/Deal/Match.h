#pragma once
// The rules of one match, apart from any screen: which tap turns a card, what the two turned
// cards make, the wait before the cards not found turn back, the pairs found and the attempts,
// the clock of each kind of match, the end, and what a win pays. Plain code with no engine,
// game or service types, as the deal beside it: the board hands in its taps and each frame's
// seconds and draws what these rules answer, and a table test drives them without a screen.
// Time only comes in through Step; nothing here reads a clock or draws a number.
//
//   deal::Match match({.kind = deal::MatchKind::Campaign, .partners = partners, .pairs = 6,
//                      .limitSeconds = 90});
//   match.Tap(0);                                            // Turn::First: show its face
//   match.Tap(3);                                            // Turn::Second
//   const deal::MatchStep step = match.Step(1.0f / 60, deal::Cover::None);
//   // step.attempt == Attempt::Missed; 0.4 s of steps later step.turnedBack, taps count again
#include <cstdint>
#include <optional>
#include <vector>

namespace deal {

enum class MatchKind { Tutorial, Campaign, FreeMode, GoldRush, Seasonal, DailyChallenge };

enum class Outcome { Playing, Won, Lost };

// What the clock of a kind of match counts.
enum class Clock {
  None,     // nothing shown: the tutorial and a gold rush
  Limit,    // the time left, down to zero: the campaign, lost when it gets there
  Elapsed,  // the time taken, up from zero: a season (it sets the pay) and the daily challenge
  Played,   // the time played with nothing over the board: free mode, which has no limit
};

// What is over the board during a step.
enum class Cover {
  None,       // nothing: the board is played
  Popup,      // a popup (the quit question, the result, the tutorial's): every clock stands, but
              // a pair already turned still answers and the end is still decided
  PauseMenu,  // the pause menu: nothing moves but cards turning back after a miss
};

// What a tap did.
enum class Turn {
  Ignored,  // no card turned: before the match, during the wait, on a pair found, after the end
  First,    // the first card of an attempt
  Second,   // the second (the first card tapped again is a second as well: a miss)
};

enum class Attempt { None, Matched, Missed };

struct MatchSetup {
  MatchKind kind = MatchKind::FreeMode;
  // Each card's partner by position, -1 for a card without one; the positions are the cards
  // the board shows (a deal larger than the board leaves the rest out, and such a match
  // cannot be won).
  std::vector<int> partners;
  int pairs = 0;             // pairs that finish the match: PairsToFind
  float limitSeconds = 0;    // the campaign's time limit
  float turnBackSeconds = 0.4f;
};

// What one step answered, for the board to draw.
struct MatchStep {
  Attempt attempt = Attempt::None;  // the two cards turned before this step, if any
  int first = -1;                   // their positions
  int second = -1;
  bool turnedBack = false;  // the wait is over: every card not found is face down, taps count again
  bool ended = false;       // the outcome was decided in this step
};

// What a season's win pays, in gold and in as many trophies.
struct SeasonalPayout {
  std::int32_t paid = 0;
  bool reachesTarget = false;  // the season's target reached: its reward waits to be chosen
};

class Match {
 public:
  static constexpr float TurnBackSeconds = 0.4f;
  static constexpr float MoreTimeTurnBackSeconds = 1.2f;
  static constexpr int TutorialPairs = 2;
  static constexpr std::int32_t TutorialReward = 200;
  static constexpr std::int32_t GoldPerPair = 10;

  explicit Match(MatchSetup setup);

  static Clock ClockOf(MatchKind kind);
  // The pairs that finish a match of `kind`: the tutorial's two, every pair of a seasonal deal
  // (its size is the event's), otherwise the mission's.
  static int PairsToFind(MatchKind kind, int missionPairs, int dealtCards);
  // Only free mode waits longer, and only for a player who asked for more time to look:
  // everywhere else the wait is part of a timed or paid match.
  static float TurnBackWait(MatchKind kind, bool moreTimeToLook);
  // A seasonal win pays by the whole minutes on its clock: the quicker, the more.
  static std::int32_t SeasonalReward(float elapsedSeconds);
  // A seasonal win of `reward` for a player holding `trophies` of the season's `target`: never
  // more than what is left below the target.
  static SeasonalPayout PayOutSeasonal(std::int32_t reward, std::int32_t trophies, std::int32_t target);

  Turn Tap(int position);
  // `seconds` of play with `cover` over the board: the wait, the clocks, the attempt of the
  // two cards turned, then the end (a campaign clock at zero is tested before the last pair,
  // so a last pair found in the step the time runs out loses).
  MatchStep Step(float seconds, Cover cover);

  MatchKind kind() const { return m_setup.kind; }
  Outcome outcome() const { return m_outcome; }
  // Whether a tap may turn a card: no wait running and not two cards turned.
  bool CanFlip() const { return !m_waiting && m_second < 0; }
  bool IsFound(int position) const;
  int PairsFound() const { return m_pairsFound; }
  int PairsToFind() const { return m_setup.pairs; }
  // Pairs of cards turned so far, matched or not.
  int Attempts() const { return m_attempts; }
  float TurnBackWait() const { return m_setup.turnBackSeconds; }
  Clock clock() const { return ClockOf(m_setup.kind); }
  // Seconds left (Limit; a step may take it a little below zero) or elapsed (Elapsed); 0 for
  // a match without such a clock.
  float ClockSeconds() const { return m_clockSeconds; }
  // What the clock shows: ClockSeconds, or free mode's time played.
  float ShownSeconds() const;
  // Seconds the match has been played: as its clock tells them (a lost campaign took its
  // whole limit), else the time with nothing over the board.
  float PlayedSeconds() const;
  // What a win pays when these rules set it (gold, and as many trophies in a season): the
  // tutorial's 200, 10 a pair in the campaign, by the minutes in a season, nothing in the daily
  // challenge (the service pays the day's first finish itself). None in a gold rush, whose
  // reward is the event's, set with it before the match, and none in free mode, which pays
  // nothing and records no outcome.
  std::optional<std::int32_t> Reward() const;

 private:
  bool Ended() const { return m_outcome != Outcome::Playing; }
  std::optional<Outcome> Decide() const;

  MatchSetup m_setup;
  std::vector<unsigned char> m_found;
  int m_first = -1;
  int m_second = -1;
  bool m_waiting = false;
  float m_waitLeft = 0;
  int m_pairsFound = 0;
  int m_attempts = 0;
  float m_clockSeconds = 0;
  float m_playedSeconds = 0;
  Outcome m_outcome = Outcome::Playing;
};

}  // namespace deal
