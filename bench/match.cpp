// The match's hot paths: dealing the largest board (the seasonal one, 50 pairs) and one
// headless frame of the 100-card board while it is being played.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "Scripts/GameContext.h"
#include "Scripts/Layouts/APCampaign.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Screens.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hestia/Hestia.h"

namespace {

using pairly::ActionPhaseManager;
using pairly::EnumsGame::GameType;

constexpr int SeasonalPairs = 50;

// A headless engine on virtual time over a throw-away private folder, with the managers a
// board needs as first loading leaves them.
class Game {
 public:
  Game() : m_folder(std::filesystem::temp_directory_path() / ("pairly-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_folder);
    engine::EngineOptions options;
    options.app.persistentDataPath = m_folder.string();
    options.app.contentPath = PAIRLY_CONTENT_DIR;
    options.seed = 1234;
    m_engine = std::make_unique<engine::Engine>(std::move(options));
    m_context = pairly::GameContext::Create(*m_engine);
    pairly::RegisterScreens(*m_engine, *m_context);
    vastion::Hestia& hestia = m_context->hestia();
    hestia.Init();
    hestia.dataSettings.SetOfflineMode(true);
    vastion::Gaia& gaia = m_context->gaia();
    gaia.Init();
    gaia.SetLayoutsException({"FirstLoading", "Loading", "APCampaign"});
    gaia.currentLayout = "Loading";
    m_context->save().playerData.SetBackCard(pairly::EnumsGame::BackCardImage::BC_DEFAULT);
  }
  ~Game() {
    m_engine.reset();
    std::filesystem::remove_all(m_folder);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  engine::Engine& engine() { return *m_engine; }
  pairly::GameContext& context() { return *m_context; }

 private:
  std::filesystem::path m_folder;
  std::unique_ptr<pairly::GameContext> m_context;  // goes after the engine
  std::unique_ptr<engine::Engine> m_engine;
};

void BM_DealSeasonalBoard(benchmark::State& state) {
  Game game;
  ActionPhaseManager& match = game.context().actionPhase();
  for (auto _ : state) {
    match.CreateCards(SeasonalPairs);
    match.PairingCards(SeasonalPairs);
    benchmark::DoNotOptimize(match.GetCardsObject().data());
  }
}
BENCHMARK(BM_DealSeasonalBoard)->Unit(benchmark::kMicrosecond);

void BM_FrameOfSeasonalBoard(benchmark::State& state) {
  Game game;
  ActionPhaseManager& match = game.context().actionPhase();
  match.gameType = GameType::EVENT_GAME_SEASONAL;
  match.CreateCards(SeasonalPairs);
  match.PairingCards(SeasonalPairs);
  game.engine().LoadScene("APCampaign");
  for (int i = 0; i < 3; ++i) game.engine().RunFrame(1.0 / 60.0);
  // One card held face up, as in the middle of an attempt: the board checks it every frame.
  auto* board = game.engine().world().FindComponent<pairly::APCampaign>();
  board->OnCardTouch(board->cardsSeasonalEvt.front());
  for (auto _ : state) game.engine().RunFrame(1.0 / 60.0);
  state.counters["cards"] = static_cast<double>(match.GetCardsObject().size());
}
BENCHMARK(BM_FrameOfSeasonalBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
