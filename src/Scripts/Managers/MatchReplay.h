#pragma once
// What a finished match's result offers to play next without going back to the menu: the same
// match again (Retry) and, after a campaign win, the mission that win opens (Next). Each is
// started by the loading screen once the finished match is paid and saved, and costs the
// energy a start of that kind of match costs.
#include <cstdint>
#include <optional>

#include "Scripts/Base/Mission.h"
#include "Scripts/EnumsGame.h"

namespace pairly {

class ActionPhaseManager;
class GameContext;

// A match to start: what ActionPhaseManager is given before the loading screen deals.
struct QueuedMatch {
  EnumsGame::GameType gameType = EnumsGame::GameType::CAMPAIGN_GAME;
  Mission mission;
  std::int32_t rewards = 0;  // set before the match only for a gold rush
};

class MatchReplay {
 public:
  // Energy a start of `type` costs: 2 for a seasonal match, none for free mode, the tutorial and
  // the daily challenge.
  static int EnergyCost(EnumsGame::GameType type);
  // The match just finished once more; none for the tutorial and the daily challenge, and none for a season whose
  // target this win reaches (its reward waits to be chosen instead).
  static std::optional<QueuedMatch> Retry(const GameContext& game, const ActionPhaseManager& match);
  // After a campaign win, the player's mission that follows; none after a loss, for another
  // kind, or after the last mission.
  static std::optional<QueuedMatch> Next(const GameContext& game, const ActionPhaseManager& match);
};

}  // namespace pairly
