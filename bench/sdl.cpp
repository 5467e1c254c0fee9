// The window backend's frame time with the software renderer at 1280x720 (offscreen driver):
// the 100-card seasonal board (still, and with cards turning) and the home screen, median and
// 99th percentile; the offline start to the first screen beyond the start's own 2-second wait;
// and the process's peak memory. Then the real frame loop, each in a process of its own: the
// share of a core a still home screen and a 100-card match (its clock ticking) take over a few
// seconds, and the process's peak memory; beside it the same screens drawn at 60 frames a
// second whatever changes, as the loop did before it slept on a still screen.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Sdl/SdlContext.h"
#include "Engine/Sdl/SdlInput.h"
#include "Engine/Sdl/SdlLoop.h"
#include "Engine/Sdl/SdlRenderer.h"
#include "Engine/Sdl/SdlWindow.h"
#include "Engine/Sdl/SilentAudio.h"
#include "Engine/Ui/Button.h"
#include "Scripts/Base/Card.h"
#include "Scripts/GameApp.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Vastion/Hestia/Hestia.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double Frame = 1.0 / 60.0;
constexpr int Frames = 900;

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

void Report(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  std::printf("%-44s median %6.2f ms   p99 %6.2f ms   (%zu frames)\n", what, median, p99, times.size());
}

// Frames of the engine; with `renderer`, each one drawn even when it shows what the last did.
std::vector<double> TimeFrames(engine::Engine& engine, const std::function<void(int)>& beforeFrame,
                               engine::sdl::SdlRenderer* renderer = nullptr) {
  std::vector<double> times;
  for (int i = 0; i < Frames; ++i) {
    if (beforeFrame) beforeFrame(i);
    if (renderer != nullptr) renderer->Invalidate();
    const auto start = Clock::now();
    engine.RunFrame(Frame);
    times.push_back(Milliseconds(Clock::now() - start));
  }
  return times;
}

// Starts the game offline on `device`; agrees to the terms on a new device. Gives the wall
// time from start to the first screen after first loading, and the screen's name.
std::pair<double, std::string> Start(const fs::path& device, std::unique_ptr<pairly::GameContext>& context,
                                     std::unique_ptr<engine::Engine>& engine,
                                     engine::Renderer* renderer = nullptr) {
  pairly::GameOptions options;
  options.virtualTime = renderer == nullptr;
  options.dataDir = device.string();
  options.contentDir = PAIRLY_CONTENT_DIR;
  options.offline = true;
  options.seed = 5;
  options.makeAudio = [] { return std::make_unique<engine::sdl::SilentAudio>(); };
  const auto begin = Clock::now();
  auto started = pairly::StartGame(options);
  if (!started.engine) {
    std::fprintf(stderr, "bench: %s\n", started.error.c_str());
    std::exit(1);
  }
  engine.reset();  // the engine before its context
  context = std::move(started.game);
  engine = std::move(started.engine);
  engine->SetRenderer(renderer);
  Clock::duration agreeing{};
  auto last = Clock::now();
  for (int i = 0; i < 60 * 20 * 50 && Clock::now() - begin < std::chrono::seconds(20) &&
                  (engine->activeScene().empty() || engine->activeScene() == "FirstLoading");
       ++i) {
    // On the real clock a frame that shows nothing new costs next to nothing: pace them.
    if (renderer != nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto now = Clock::now();
    engine->RunFrame(renderer == nullptr ? Frame : std::chrono::duration<double>(now - last).count());
    last = now;
    engine::Element* agree = engine->world().Find("popupAgreement/btnAgree");
    if (agree != nullptr && agree->activeInHierarchy()) {
      const auto before = Clock::now();
      agree->GetComponent<engine::Button>()->Click();
      agreeing += Clock::now() - before;
    }
  }
  return {Milliseconds(Clock::now() - begin - agreeing), engine->activeScene()};
}

long PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](timeval time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

constexpr double LoopSeconds = 5;

// Frames on the real clock until `done`, at most `seconds`.
void StepUntil(engine::sdl::SdlLoop& loop, const std::function<bool()>& done, double seconds) {
  const auto begin = Clock::now();
  auto last = begin;
  while (!done() && Clock::now() - begin < std::chrono::duration<double>(seconds)) {
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
    const auto now = Clock::now();
    loop.Step(std::chrono::duration<double>(now - last).count());
    last = now;
  }
}

// One screen in the real loop, in this process alone: a device that has been through the
// tutorial, started offline on the real clock, taken to `screen`, then `LoopSeconds` of the
// loop as a player who only looks. `everyFrame` draws 60 frames a second whatever changes.
void MeasureLoop(const std::string& screen, bool everyFrame) {
  std::string error;
  auto context = engine::sdl::SdlContext::Open(error);
  engine::sdl::WindowOptions look;
  look.software = true;
  auto window = context ? engine::sdl::SdlWindow::Open(look, error) : nullptr;
  if (!window) {
    std::fprintf(stderr, "bench: %s\n", error.c_str());
    std::exit(1);
  }
  const fs::path device = fs::temp_directory_path() / ("pairly-bench-loop-" + std::to_string(::getpid()));
  fs::remove_all(device);
  {
    std::unique_ptr<pairly::GameContext> game;  // goes after the engine
    std::unique_ptr<engine::Engine> engine;
    Start(device, game, engine);
    game->hestia().dataPlayer.SetTutorialComplete(true);
    game->hestia().SaveDataPlayer();
    engine.reset();
    engine::sdl::SdlRenderer renderer(window->renderer());
    Start(device, game, engine, &renderer);
    engine::sdl::SdlInput input(*engine, *window, renderer);
    engine::sdl::SdlLoop loop(*engine, renderer, input);
    StepUntil(loop, [&] { return engine->activeScene() == "Home"; }, 20);
    if (screen == "APCampaign") {
      pairly::ActionPhaseManager& match = game->actionPhase();
      match.gameType = pairly::EnumsGame::GameType::EVENT_GAME_SEASONAL;
      match.CreateCards(50);
      match.PairingCards(50);
      engine->LoadScene("APCampaign");
      StepUntil(loop, [&] { return engine->activeScene() == screen; }, 20);
    }
    StepUntil(loop, [] { return false; }, 1);  // it settles: pictures loaded, first animations done
    const std::uint64_t shownBefore = renderer.presentCount();
    const double cpuBefore = CpuSeconds();
    const auto wallBefore = Clock::now();
    if (everyFrame) {
      StepUntil(loop, [&] { renderer.Invalidate(); return false; }, LoopSeconds);
    } else {
      // Then the player closes the window.
      std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::duration<double>(LoopSeconds));
        SDL_Event close{};
        close.type = SDL_QUIT;
        SDL_PushEvent(&close);
      });
      loop.Run();
      stopper.join();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    const double cpu = CpuSeconds() - cpuBefore;
    std::printf("%-10s %-22s %5.1f %% of a core   %4.1f frames drawn a second   peak memory %ld MB\n",
                screen == "Home" ? "home" : "100 cards", everyFrame ? "drawn every frame" : "the loop as it runs",
                100 * cpu / wall, static_cast<double>(renderer.presentCount() - shownBefore) / wall, PeakMegabytes());
    engine->SetRenderer(nullptr);
  }
  fs::remove_all(device);
}

// Each measurement in a child process, so that its peak memory is its own.
void MeasureLoops() {
  std::printf("the real loop, %.0f s each (software renderer, offscreen; targets: < 2 %% of a core still, < 80 MB peak):\n",
              LoopSeconds);
  std::fflush(stdout);
  for (const char* screen : {"Home", "APCampaign"}) {
    for (bool everyFrame : {true, false}) {
      const pid_t child = fork();
      if (child == 0) {
        MeasureLoop(screen, everyFrame);
        std::fflush(stdout);
        _exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("%s: the measurement failed (status %d)\n", screen, status);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // `bench_sdl loop SCREEN [every-frame]`: one measurement of the real loop, in this process
  // (to profile it).
  if (argc >= 3 && std::string(argv[1]) == "loop") {
    MeasureLoop(argv[2], argc >= 4 && std::string(argv[3]) == "every-frame");
    return 0;
  }
  MeasureLoops();
  std::string error;
  const auto opening = Clock::now();
  auto context = engine::sdl::SdlContext::Open(error);
  engine::sdl::WindowOptions look;
  look.software = true;
  auto window = context ? engine::sdl::SdlWindow::Open(look, error) : nullptr;
  if (!window) {
    std::fprintf(stderr, "bench: %s\n", error.c_str());
    return 1;
  }
  std::printf("renderer: %s, 1280x720, offscreen; SDL and the window opened in %.1f ms\n", window->rendererName().c_str(),
              Milliseconds(Clock::now() - opening));
  const fs::path device = fs::temp_directory_path() / ("pairly-bench-sdl-" + std::to_string(::getpid()));
  fs::remove_all(device);
  {
    // Virtual time: the start's prescribed 2-second wait costs no wall time, so what is
    // measured is the game's own work. A new device first plays the tutorial; the second
    // start on it (tutorial done) goes to the home screen.
    std::unique_ptr<pairly::GameContext> game;  // goes after the engine
    std::unique_ptr<engine::Engine> engine;
    auto [firstMs, firstScreen] = Start(device, game, engine);
    std::printf("offline start, new device -> %-10s %6.1f ms beyond the 2 s wait\n", firstScreen.c_str(), firstMs);
    game->hestia().dataPlayer.SetTutorialComplete(true);
    game->hestia().SaveDataPlayer();
    engine.reset();
    auto [homeMs, homeScreen] = Start(device, game, engine);
    std::printf("offline start, known device -> %-8s %6.1f ms beyond the 2 s wait\n", homeScreen.c_str(), homeMs);
    engine.reset();

    // The same on the real clock, drawing every frame as the window does: the 2 s wait is
    // real now, and taken off.
    engine::sdl::SdlRenderer renderer(window->renderer());
    auto [realMs, realScreen] = Start(device, game, engine, &renderer);
    std::printf("offline start, real time, drawn -> %-6s %6.1f ms beyond the 2 s wait\n", realScreen.c_str(), realMs - 2000);
    engine->LoadScene("Home");
    for (int i = 0; i < 30; ++i) engine->RunFrame(Frame);
    Report("home screen, drawn", TimeFrames(*engine, nullptr, &renderer));
    Report("home screen, still (not drawn again)", TimeFrames(*engine, nullptr));
    engine->SetRenderer(nullptr);
    Report("home screen, the game's frame without drawing", TimeFrames(*engine, nullptr));
    engine->SetRenderer(&renderer);

    pairly::ActionPhaseManager& match = game->actionPhase();
    match.gameType = pairly::EnumsGame::GameType::EVENT_GAME_SEASONAL;
    match.CreateCards(50);
    match.PairingCards(50);
    engine->LoadScene("APCampaign");
    for (int i = 0; i < 30; ++i) engine->RunFrame(Frame);
    std::vector<pairly::Card*> cards;
    engine->world().ForEachElement([&](engine::Element& element) {
      auto* card = element.GetComponent<pairly::Card>();
      if (card != nullptr && element.activeInHierarchy()) cards.push_back(card);
    });
    std::printf("seasonal board: %zu cards shown\n", cards.size());
    Report("seasonal board, 100 cards, drawn", TimeFrames(*engine, nullptr, &renderer));
    Report("seasonal board, 100 cards, only changes drawn", TimeFrames(*engine, nullptr));
    // Two cards turn over every 12 frames and back 24 frames later, as fast as a player plays.
    Report("seasonal board, 100 cards, cards turning", TimeFrames(*engine, [&](int frame) {
             if (cards.empty()) return;
             const std::size_t a = static_cast<std::size_t>(frame / 12 * 2) % cards.size();
             if (frame % 12 == 0) cards[a]->ChangeSide(true), cards[(a + 1) % cards.size()]->ChangeSide(true);
             if (frame % 12 == 0 && a >= 4) cards[a - 4]->ChangeSide(false), cards[a - 3]->ChangeSide(false);
           }));
    engine->SetRenderer(nullptr);
  }
  fs::remove_all(device);
  std::printf("peak memory: %ld MB\n", PeakMegabytes());
  return 0;
}
