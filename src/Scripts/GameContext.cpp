#include "Scripts/GameContext.h"

#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/DailyChallengeManager.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/SharedData.h"

namespace pairly {
namespace {

template <class T>
std::unique_ptr<T> Bound(GameContext& game) {
  auto manager = std::make_unique<T>();
  manager->BindGame(game);
  return manager;
}

}  // namespace

std::unique_ptr<GameContext> GameContext::Create(engine::Engine& engine) {
  std::unique_ptr<GameContext> game(new GameContext(engine));
  game->WakeManagers();
  return game;
}

GameContext::GameContext(engine::Engine& engine) : vastion::Context(engine) {
  m_shared = &Keep(Bound<SharedData>(*this));
  m_save = &Keep(Bound<SaveManager>(*this));
  m_missions = &Keep(Bound<MissionManager>(*this));
  m_achievements = &Keep(Bound<AchievementsManager>(*this));
  m_events = &Keep(Bound<EventsManager>(*this));
  m_store = &Keep(Bound<StoreManager>(*this));
  m_actionPhase = &Keep(Bound<ActionPhaseManager>(*this));
  m_dailyChallenge = &Keep(Bound<DailyChallengeManager>(*this));
}

}  // namespace pairly
