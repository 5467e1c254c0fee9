#include "Scripts/Managers/MatchReplay.h"

#include "Deal/Match.h"
#include "Scripts/GameContext.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"

namespace pairly {

using EnumsGame::GameType;
using EnumsGame::ResultMatch;

int MatchReplay::EnergyCost(GameType type) {
  switch (type) {
    case GameType::EVENT_GAME_SEASONAL: return 2;
    case GameType::CAMPAIGN_GAME:
    case GameType::EVENT_GAME_TLE: return 1;
    case GameType::FREE_MODE_GAME:
    case GameType::TUTORIAL_GAME:
    case GameType::DAILY_CHALLENGE_GAME: return 0;
  }
  return 0;
}

std::optional<QueuedMatch> MatchReplay::Retry(const GameContext& game, const ActionPhaseManager& match) {
  switch (match.gameType) {
    // The daily challenge is tried again from its own screen, which shows the day's standing.
    case GameType::TUTORIAL_GAME:
    case GameType::DAILY_CHALLENGE_GAME: return std::nullopt;
    case GameType::EVENT_GAME_TLE: return QueuedMatch{match.gameType, match.selectedMission, match.rewards};
    case GameType::EVENT_GAME_SEASONAL: {
      const EventsManager& events = game.events();
      if (!events.eventSeasonal) return std::nullopt;
      const std::int32_t trophies = game.store().playerTrophies;
      if (deal::Match::PayOutSeasonal(match.rewards, trophies, events.eventSeasonal->missionCapsSeasonal).reachesTarget) {
        return std::nullopt;
      }
      return QueuedMatch{match.gameType, match.selectedMission, 0};
    }
    case GameType::CAMPAIGN_GAME:
    case GameType::FREE_MODE_GAME: return QueuedMatch{match.gameType, match.selectedMission, 0};
  }
  return std::nullopt;
}

std::optional<QueuedMatch> MatchReplay::Next(const GameContext& game, const ActionPhaseManager& match) {
  if (match.gameType != GameType::CAMPAIGN_GAME || match.resultMatchCampaign != ResultMatch::WIN) return std::nullopt;
  const auto& missions = game.save().playerData.DataMissionPlayer();
  for (std::size_t index = 0; index + 1 < missions.size(); ++index) {
    if (missions[index].MissionID() != match.selectedMission.MissionID()) continue;
    // The win opens it: the loading screen unlocks it before this match starts.
    Mission next = missions[index + 1];
    next.SetIsLocked(false);
    return QueuedMatch{GameType::CAMPAIGN_GAME, next, 0};
  }
  return std::nullopt;
}

}  // namespace pairly
