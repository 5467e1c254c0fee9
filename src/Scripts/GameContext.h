#pragma once
// Everything the game's behaviours and managers depend on, handed to each of them when it is
// built: the framework's managers, the clock and the random source (vastion::Context), and the
// game's own managers. StartGame makes one per run, before the first screen; tests make theirs
// the same way, over an engine whose clock and seed they chose.
#include <memory>

#include "Vastion/Context.h"

namespace engine {
class BehaviourRegistry;
}

namespace pairly {

class AchievementsManager;
class ActionPhaseManager;
class DailyChallengeManager;
class EventsManager;
class MissionManager;
class SaveManager;
class SharedData;
class StoreManager;

class GameContext : public vastion::Context {
 public:
  // Every manager of the game, made and awake, over `engine`.
  static std::unique_ptr<GameContext> Create(engine::Engine& engine);

  SaveManager& save() const { return *m_save; }
  MissionManager& missions() const { return *m_missions; }
  AchievementsManager& achievements() const { return *m_achievements; }
  EventsManager& events() const { return *m_events; }
  StoreManager& store() const { return *m_store; }
  ActionPhaseManager& actionPhase() const { return *m_actionPhase; }
  DailyChallengeManager& dailyChallenge() const { return *m_dailyChallenge; }
  SharedData& shared() const { return *m_shared; }

 private:
  explicit GameContext(engine::Engine& engine);

  SaveManager* m_save = nullptr;
  MissionManager* m_missions = nullptr;
  AchievementsManager* m_achievements = nullptr;
  EventsManager* m_events = nullptr;
  StoreManager* m_store = nullptr;
  ActionPhaseManager* m_actionPhase = nullptr;
  DailyChallengeManager* m_dailyChallenge = nullptr;
  SharedData* m_shared = nullptr;
};

}  // namespace pairly
