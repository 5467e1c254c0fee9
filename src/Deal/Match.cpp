#include "Deal/Match.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace deal {

Match::Match(MatchSetup setup) : m_setup(std::move(setup)) {
  m_found.assign(m_setup.partners.size(), 0);
  if (clock() == Clock::Limit) m_clockSeconds = m_setup.limitSeconds;
}

Clock Match::ClockOf(MatchKind kind) {
  switch (kind) {
    case MatchKind::Campaign: return Clock::Limit;
    case MatchKind::Seasonal:
    case MatchKind::DailyChallenge: return Clock::Elapsed;
    case MatchKind::FreeMode: return Clock::Played;
    case MatchKind::Tutorial:
    case MatchKind::GoldRush: return Clock::None;
  }
  return Clock::None;
}

int Match::PairsToFind(MatchKind kind, int missionPairs, int dealtCards) {
  switch (kind) {
    case MatchKind::Tutorial: return TutorialPairs;
    case MatchKind::Seasonal: return dealtCards / 2;
    default: return missionPairs;
  }
}

float Match::TurnBackWait(MatchKind kind, bool moreTimeToLook) {
  return moreTimeToLook && kind == MatchKind::FreeMode ? MoreTimeTurnBackSeconds : TurnBackSeconds;
}

std::int32_t Match::SeasonalReward(float elapsedSeconds) {
  const auto minutes = static_cast<int>(std::floor(elapsedSeconds / 60.0f));
  if (minutes <= 2) return 100;
  if (minutes == 3) return 70;
  if (minutes == 4) return 50;
  return 20;
}

SeasonalPayout Match::PayOutSeasonal(std::int32_t reward, std::int32_t trophies, std::int32_t target) {
  const bool reaches = trophies + reward >= target;
  return {reaches ? std::max<std::int32_t>(0, target - trophies) : reward, reaches};
}

bool Match::IsFound(int position) const {
  return position >= 0 && position < static_cast<int>(m_found.size()) && m_found[static_cast<std::size_t>(position)] != 0;
}

Turn Match::Tap(int position) {
  const bool onBoard = position >= 0 && position < static_cast<int>(m_found.size());
  if (!onBoard || !CanFlip() || Ended() || IsFound(position)) return Turn::Ignored;
  if (m_first < 0) {
    m_first = position;
    return Turn::First;
  }
  m_second = position;
  return Turn::Second;
}

MatchStep Match::Step(float seconds, Cover cover) {
  MatchStep step;
  // The wait runs under any cover: a miss turns back behind the pause menu as well.
  if (m_waiting) {
    m_waitLeft -= seconds;
    if (m_waitLeft <= 0) {
      m_waiting = false;
      step.turnedBack = true;
    }
  }
  if (cover == Cover::PauseMenu || Ended()) return step;

  if (cover == Cover::None) {
    m_playedSeconds += seconds;
    if (clock() == Clock::Limit && m_clockSeconds > 0) m_clockSeconds -= seconds;
    if (clock() == Clock::Elapsed) m_clockSeconds += seconds;
  }

  if (m_first >= 0 && m_second >= 0) {
    ++m_attempts;
    const int partner = m_setup.partners[static_cast<std::size_t>(m_first)];
    const bool matched = m_first != m_second && partner == m_second;
    if (matched) {
      m_found[static_cast<std::size_t>(m_first)] = 1;
      m_found[static_cast<std::size_t>(m_second)] = 1;
      ++m_pairsFound;
    }
    step.attempt = matched ? Attempt::Matched : Attempt::Missed;
    step.first = std::exchange(m_first, -1);
    step.second = std::exchange(m_second, -1);
    // Matched or not, taps wait: the player sees what the two cards made.
    m_waiting = true;
    m_waitLeft = m_setup.turnBackSeconds;
  }

  if (const std::optional<Outcome> end = Decide()) {
    m_outcome = *end;
    step.ended = true;
  }
  return step;
}

std::optional<Outcome> Match::Decide() const {
  // Tested first: the last pair found as the clock reaches zero is a loss.
  if (clock() == Clock::Limit && m_clockSeconds <= 0) return Outcome::Lost;
  if (m_pairsFound == m_setup.pairs) return Outcome::Won;
  return std::nullopt;
}

float Match::ShownSeconds() const { return clock() == Clock::Played ? m_playedSeconds : m_clockSeconds; }

float Match::PlayedSeconds() const {
  switch (clock()) {
    case Clock::Limit: return m_setup.limitSeconds - std::max(m_clockSeconds, 0.0f);
    case Clock::Elapsed: return m_clockSeconds;
    case Clock::Played:
    case Clock::None: return m_playedSeconds;
  }
  return m_playedSeconds;
}

std::optional<std::int32_t> Match::Reward() const {
  switch (m_setup.kind) {
    case MatchKind::Tutorial: return TutorialReward;
    case MatchKind::Campaign: return m_setup.pairs * GoldPerPair;
    case MatchKind::Seasonal: return SeasonalReward(m_clockSeconds);
    case MatchKind::DailyChallenge: return 0;
    case MatchKind::GoldRush:
    case MatchKind::FreeMode: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace deal
