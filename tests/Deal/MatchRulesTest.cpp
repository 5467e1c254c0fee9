// The rules of a match without a screen: what a tap turns, pairs and attempts, the wait before
// a miss turns back, the clock of each kind with what covers the board, the end, and the pay.
// The board's own tests (tests/Scripts/APCampaignTest.cpp) check that it draws and records
// what these rules answer.
#include "Deal/Match.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Deal/Board.h"
#include "Deal/Random.h"

namespace deal {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// Six cards: 0 and 3 pair, 1 and 2, 4 and 5.
const std::vector<int> SixCards{3, 2, 1, 0, 5, 4};

Match MatchOf(MatchKind kind, float limit = 0, std::vector<int> partners = SixCards, float wait = 0.4f) {
  const int pairs = Match::PairsToFind(kind, static_cast<int>(partners.size()) / 2, static_cast<int>(partners.size()));
  return Match({.kind = kind, .partners = std::move(partners), .pairs = pairs, .limitSeconds = limit,
                .turnBackSeconds = wait});
}

// Steps of one frame for `seconds`; whether a step turned the cards back, and how many ended.
struct Stepped {
  bool turnedBack = false;
  int ends = 0;
};
Stepped StepFor(Match& match, float seconds, Cover cover = Cover::None) {
  Stepped stepped;
  for (float done = 0; done + 1e-5f < seconds; done += Frame) {
    const MatchStep step = match.Step(Frame, cover);
    stepped.turnedBack = stepped.turnedBack || step.turnedBack;
    stepped.ends += step.ended ? 1 : 0;
  }
  return stepped;
}

// Plays `script` on `match`: "tN" taps card N, "f" is one frame, "w" waits the turn-back out.
// Gives one letter per tap: F first, S second, - ignored.
std::string Play(Match& match, const std::string& script) {
  std::istringstream words(script);
  std::string word;
  std::string turns;
  while (words >> word) {
    if (word[0] == 't') {
      switch (match.Tap(std::stoi(word.substr(1)))) {
        case Turn::First: turns += 'F'; break;
        case Turn::Second: turns += 'S'; break;
        case Turn::Ignored: turns += '-'; break;
      }
    } else if (word == "f") {
      match.Step(Frame, Cover::None);
    } else if (word == "w") {
      StepFor(match, 0.5f);
    } else {
      ADD_FAILURE() << "no such move: " << word;
    }
  }
  return turns;
}

// ---- Turns, pairs and attempts ---------------------------------------------------------------

TEST(MatchRulesTurns, WhatEachTapTurnsAndWhatTheAttemptsMake) {
  struct Case {
    const char* name;
    const char* script;
    const char* turns;
    int pairs;
    int attempts;
    bool canFlip;
  };
  const Case cases[] = {
      {"one card", "t0", "F", 0, 0, true},
      {"two cards wait for the step", "t0 t3", "FS", 0, 0, false},
      {"a pair", "t0 t3 f", "FS", 1, 1, false},
      {"a pair, waited out", "t0 t3 w", "FS", 1, 1, true},
      {"a miss", "t0 t1 w", "FS", 0, 1, true},
      {"the card already turned, tapped again, is a miss", "t2 t2 w", "FS", 0, 1, true},
      {"a third card before the step", "t0 t1 t3", "FS-", 0, 0, false},
      {"a tap during the wait", "t0 t1 f t3", "FS-", 0, 1, false},
      {"the wait over, taps count again", "t0 t1 w t3", "FSF", 0, 1, true},
      {"a pair found takes no more taps", "t0 t3 w t0 t3 t1", "FS--F", 1, 1, true},
      {"a found card cannot be the second", "t0 t3 w t1 t0 t2 f", "FSF-S", 2, 2, false},
      {"off the board", "t-1 t6 t0", "--F", 0, 0, true},
      {"each pair counts once", "t0 t3 w t1 t2 w t3 t0 w", "FSFS--", 2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Match match = MatchOf(MatchKind::FreeMode);
    EXPECT_EQ(Play(match, c.script), c.turns);
    EXPECT_EQ(match.PairsFound(), c.pairs);
    EXPECT_EQ(match.Attempts(), c.attempts);
    EXPECT_EQ(match.CanFlip(), c.canFlip);
  }
}

TEST(MatchRulesTurns, AStepTellsTheAttemptItsCardsAndWhetherTheyWereFound) {
  Match match = MatchOf(MatchKind::FreeMode);
  Play(match, "t4 t1");
  MatchStep step = match.Step(Frame, Cover::None);
  EXPECT_EQ(step.attempt, Attempt::Missed);
  EXPECT_EQ(step.first, 4);
  EXPECT_EQ(step.second, 1);
  EXPECT_FALSE(match.IsFound(4));
  StepFor(match, 0.5f);
  Play(match, "t5 t4");
  step = match.Step(Frame, Cover::None);
  EXPECT_EQ(step.attempt, Attempt::Matched);
  EXPECT_TRUE(match.IsFound(4));
  EXPECT_TRUE(match.IsFound(5));
  EXPECT_FALSE(match.IsFound(1));
  // Nothing turned since: the next step answers no attempt.
  EXPECT_EQ(match.Step(Frame, Cover::None).attempt, Attempt::None);
}

TEST(MatchRulesTurns, ACardWithoutAPartnerNeverPairs) {
  // A deal cut down to fewer pairs than cards leaves some without a partner.
  Match match = MatchOf(MatchKind::FreeMode, 0, {1, 0, -1, -1});
  Play(match, "t2 t3 w t3 t2 w");
  EXPECT_EQ(match.PairsFound(), 0);
  EXPECT_EQ(match.Attempts(), 2);
}

// ---- The wait before a miss turns back -------------------------------------------------------

TEST(MatchRulesWait, OnlyFreeModeWaitsLongerAndOnlyWhenAskedTo) {
  struct Case {
    MatchKind kind;
    bool moreTime;
    float wait;
  };
  const Case cases[] = {{MatchKind::FreeMode, false, 0.4f},  {MatchKind::FreeMode, true, 1.2f},
                        {MatchKind::Campaign, true, 0.4f},   {MatchKind::GoldRush, true, 0.4f},
                        {MatchKind::Seasonal, true, 0.4f},   {MatchKind::Tutorial, true, 0.4f},
                        {MatchKind::DailyChallenge, true, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_FLOAT_EQ(Match::TurnBackWait(c.kind, c.moreTime), c.wait);
  }
}

TEST(MatchRulesWait, TheCardsTurnBackOnceTheWaitIsOverWhateverCoversTheBoard) {
  struct Case {
    float wait;
    Cover cover;
  };
  const Case cases[] = {{0.4f, Cover::None}, {1.2f, Cover::None}, {0.4f, Cover::PauseMenu}, {0.4f, Cover::Popup}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wait) + " under cover " + std::to_string(static_cast<int>(c.cover)));
    Match match = MatchOf(MatchKind::FreeMode, 0, SixCards, c.wait);
    Play(match, "t0 t1 f");
    ASSERT_FALSE(match.CanFlip());
    EXPECT_FALSE(StepFor(match, c.wait - 0.05f, c.cover).turnedBack);
    EXPECT_FALSE(match.CanFlip());
    EXPECT_TRUE(StepFor(match, 0.1f, c.cover).turnedBack);
    EXPECT_TRUE(match.CanFlip());
  }
}

TEST(MatchRulesWait, APairFoundWaitsAsAMissDoes) {
  Match match = MatchOf(MatchKind::FreeMode);
  EXPECT_EQ(Play(match, "t0 t3 f t1"), "FS-");
  EXPECT_TRUE(StepFor(match, 0.45f).turnedBack);
  EXPECT_EQ(Play(match, "t1"), "F");
}

// ---- Clocks --------------------------------------------------------------------------------

// Ten seconds played, then five under the pause menu and five under another popup: only the
// first ten count, on every clock.
TEST(MatchRulesClock, EachKindCountsItsOwnTimeAndNoneWhileSomethingCoversTheBoard) {
  struct Case {
    MatchKind kind;
    float limit;
    Clock clock;
    float clockSeconds;  // left or elapsed
    float shown;         // what the clock text shows
  };
  const Case cases[] = {{MatchKind::Campaign, 90, Clock::Limit, 80, 80},
                        {MatchKind::Seasonal, 0, Clock::Elapsed, 10, 10},
                        {MatchKind::DailyChallenge, 0, Clock::Elapsed, 10, 10},
                        {MatchKind::FreeMode, 0, Clock::Played, 0, 10},
                        {MatchKind::GoldRush, 0, Clock::None, 0, 0},
                        {MatchKind::Tutorial, 0, Clock::None, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Match match = MatchOf(c.kind, c.limit);
    EXPECT_EQ(match.clock(), c.clock);
    for (int i = 0; i < 20; ++i) match.Step(0.5f, Cover::None);
    for (int i = 0; i < 10; ++i) match.Step(0.5f, Cover::PauseMenu);
    for (int i = 0; i < 10; ++i) match.Step(0.5f, Cover::Popup);
    EXPECT_FLOAT_EQ(match.ClockSeconds(), c.clockSeconds);
    EXPECT_FLOAT_EQ(match.ShownSeconds(), c.shown);
    EXPECT_FLOAT_EQ(match.PlayedSeconds(), 10);
    EXPECT_EQ(match.outcome(), Outcome::Playing);
  }
}

TEST(MatchRulesClock, ACampaignClockStartsAtItsLimitAndALostMatchTookTheWholeLimit) {
  Match match = MatchOf(MatchKind::Campaign, 30);
  EXPECT_FLOAT_EQ(match.ClockSeconds(), 30);
  StepFor(match, 31);
  EXPECT_EQ(match.outcome(), Outcome::Lost);
  // The last step may take the clock a little below zero; the time taken is the limit.
  EXPECT_LE(match.ClockSeconds(), 0);
  EXPECT_GT(match.ClockSeconds(), -Frame);
  EXPECT_FLOAT_EQ(match.PlayedSeconds(), 30);
}

TEST(MatchRulesClock, ClocksStandOnceTheMatchHasEnded) {
  Match match = MatchOf(MatchKind::Seasonal);
  StepFor(match, 10);
  Play(match, "t0 t3 w t1 t2 w t4 t5 f");
  ASSERT_EQ(match.outcome(), Outcome::Won);
  const float atTheEnd = match.ClockSeconds();
  StepFor(match, 60);
  EXPECT_FLOAT_EQ(match.ClockSeconds(), atTheEnd);
  EXPECT_EQ(match.Reward(), 100);
}

// ---- The end -------------------------------------------------------------------------------

TEST(MatchRulesEnd, TheLastPairWinsEveryKindAndNotBefore) {
  for (const MatchKind kind : {MatchKind::Campaign, MatchKind::FreeMode, MatchKind::GoldRush, MatchKind::Seasonal,
                               MatchKind::DailyChallenge}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Match match = MatchOf(kind, 60);
    Play(match, "t0 t3 w t1 t2 w");
    EXPECT_EQ(match.outcome(), Outcome::Playing);
    Play(match, "t4 t5");
    const MatchStep step = match.Step(Frame, Cover::None);
    EXPECT_TRUE(step.ended);
    EXPECT_EQ(match.outcome(), Outcome::Won);
    EXPECT_EQ(StepFor(match, 1).ends, 0) << "ended once";
    EXPECT_EQ(Play(match, "t0 t1"), "--") << "no tap after the end";
  }
}

TEST(MatchRulesEnd, TheTutorialEndsAtItsTwoPairs) {
  Match match = MatchOf(MatchKind::Tutorial, 0, {3, 2, 1, 0});
  EXPECT_EQ(match.PairsToFind(), 2);
  Play(match, "t0 t3 w t2 t1 f");
  EXPECT_EQ(match.outcome(), Outcome::Won);
}

TEST(MatchRulesEnd, TheCampaignClockAtZeroLosesOnce) {
  Match match = MatchOf(MatchKind::Campaign, 5);
  Play(match, "t0 t3 w");
  EXPECT_EQ(StepFor(match, 4.4f).ends, 0);
  const Stepped after = StepFor(match, 0.2f);
  EXPECT_EQ(after.ends, 1);
  EXPECT_EQ(match.outcome(), Outcome::Lost);
  EXPECT_EQ(match.PairsFound(), 1);
  EXPECT_EQ(StepFor(match, 5).ends, 0);
}

TEST(MatchRulesEnd, ACampaignWithoutTimeIsLostAtTheFirstStep) {
  Match match = MatchOf(MatchKind::Campaign, 0);
  EXPECT_TRUE(match.Step(Frame, Cover::Popup).ended);
  EXPECT_EQ(match.outcome(), Outcome::Lost);
}

// The last pair turned in the frame whose time takes the clock to zero: the clock is tested
// first, as the player saw it reach zero, so the match is lost with every pair found.
TEST(MatchRulesEnd, TheLastPairFoundInTheStepTheClockReachesZeroLoses) {
  Match match = MatchOf(MatchKind::Campaign, 1, {1, 0});
  match.Tap(0);
  while (match.ClockSeconds() > Frame) match.Step(Frame, Cover::None);
  ASSERT_GT(match.ClockSeconds(), 0);
  match.Tap(1);
  EXPECT_TRUE(match.Step(Frame, Cover::None).ended);
  EXPECT_EQ(match.PairsFound(), 1);
  EXPECT_EQ(match.outcome(), Outcome::Lost);
}

TEST(MatchRulesEnd, NothingButTheWaitMovesUnderThePauseMenu) {
  Match match = MatchOf(MatchKind::Campaign, 5, {1, 0});
  Play(match, "t0 t1");
  // The pair turned just before the menu opened answers only once it is closed.
  EXPECT_EQ(match.Step(10, Cover::PauseMenu).attempt, Attempt::None);
  EXPECT_EQ(match.outcome(), Outcome::Playing);
  EXPECT_FLOAT_EQ(match.ClockSeconds(), 5);
  // Under another popup (the quit question) the clock stands but the pair answers and wins.
  const MatchStep step = match.Step(10, Cover::Popup);
  EXPECT_EQ(step.attempt, Attempt::Matched);
  EXPECT_TRUE(step.ended);
  EXPECT_EQ(match.outcome(), Outcome::Won);
}

// ---- Pay -----------------------------------------------------------------------------------

TEST(MatchRulesPay, AWinPaysByKind) {
  struct Case {
    MatchKind kind;
    std::optional<std::int32_t> reward;
  };
  // Three pairs found after ten seconds.
  const Case cases[] = {{MatchKind::Tutorial, 200},      {MatchKind::Campaign, 30},
                        {MatchKind::Seasonal, 100},      {MatchKind::DailyChallenge, 0},
                        {MatchKind::GoldRush, std::nullopt}, {MatchKind::FreeMode, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Match match = MatchOf(c.kind, 60);
    StepFor(match, 10);
    Play(match, c.kind == MatchKind::Tutorial ? "t0 t3 w t1 t2 f" : "t0 t3 w t1 t2 w t4 t5 f");
    ASSERT_EQ(match.outcome(), Outcome::Won);
    EXPECT_EQ(match.Reward(), c.reward);
  }
}

TEST(MatchRulesPay, ASeasonalWinPaysByTheWholeMinutesOnItsClock) {
  const std::pair<float, std::int32_t> cases[] = {{0, 100},   {30, 100}, {179, 100}, {180, 70}, {239, 70},
                                                  {240, 50},  {299, 50}, {300, 20},  {720, 20}};
  for (const auto& [seconds, reward] : cases) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(Match::SeasonalReward(seconds), reward);
  }
}

TEST(MatchRulesPay, ASeasonalPayoutNeverGoesPastTheTarget) {
  struct Case {
    std::int32_t reward;
    std::int32_t trophies;
    std::int32_t target;
    std::int32_t paid;
    bool reaches;
  };
  const Case cases[] = {{100, 0, 1000, 100, false},  {100, 899, 1000, 100, false}, {100, 900, 1000, 100, true},
                        {100, 950, 1000, 50, true},  {20, 1000, 1000, 0, true},    {70, 1200, 1000, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.trophies) + " + " + std::to_string(c.reward));
    const SeasonalPayout payout = Match::PayOutSeasonal(c.reward, c.trophies, c.target);
    EXPECT_EQ(payout.paid, c.paid);
    EXPECT_EQ(payout.reachesTarget, c.reaches);
  }
}

// ---- The same rules as the service's replay --------------------------------------------------

// Random fingers on seeded boards, with random pauses: the taps the rules take, replayed by the
// service's check of a daily challenge, find the same pairs in the same attempts, and finish
// exactly when the rules say the match is won.
TEST(MatchRulesReplay, TheTapsTakenReplayAsTheServiceChecksThem) {
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    Random random(seed);
    const Board board = Board::Deal(1 + static_cast<int>(seed % 6), random);
    std::vector<int> partners;
    for (int i = 0; i < board.size(); ++i) partners.push_back(board.Partner(i));
    Match match = MatchOf(MatchKind::DailyChallenge, 0, partners);
    std::vector<int> taken;
    for (int i = 0; i < 400 && match.outcome() == Outcome::Playing; ++i) {
      const int position = random.Range(-1, board.size() + 1);
      if (match.Tap(position) != Turn::Ignored) taken.push_back(position);
      StepFor(match, random.Range(0, 3) * 0.25f);
    }
    match.Step(Frame, Cover::None);
    const Replay replay = board.Play(taken);
    EXPECT_NE(replay.verdict, Verdict::BadTap);
    EXPECT_EQ(replay.pairs, match.PairsFound());
    EXPECT_EQ(replay.attempts, match.Attempts());
    EXPECT_EQ(replay.verdict == Verdict::Finished, match.outcome() == Outcome::Won);
  }
}

}  // namespace
}  // namespace deal
