// The window backend's frame time with the software renderer at 1280x720 (offscreen driver):
// the 100-card seasonal board (still, and with cards turning) and the home screen, median and
// 99th percentile; the offline start to the first screen beyond the start's own 2-second wait;
// and the process's peak memory.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Sdl/SdlContext.h"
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

std::vector<double> TimeFrames(engine::Engine& engine, const std::function<void(int)>& beforeFrame) {
  std::vector<double> times;
  for (int i = 0; i < Frames; ++i) {
    if (beforeFrame) beforeFrame(i);
    const auto start = Clock::now();
    engine.RunFrame(Frame);
    times.push_back(Milliseconds(Clock::now() - start));
  }
  return times;
}

// Starts the game offline on `device`; agrees to the terms on a new device. Gives the wall
// time from start to the first screen after first loading, and the screen's name.
std::pair<double, std::string> Start(const fs::path& device, std::unique_ptr<engine::Engine>& engine,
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
  engine = std::move(started.engine);
  engine->SetRenderer(renderer);
  Clock::duration agreeing{};
  auto last = Clock::now();
  for (int i = 0; i < 60 * 20 * 50 && Clock::now() - begin < std::chrono::seconds(20) &&
                  (engine->activeScene().empty() || engine->activeScene() == "FirstLoading");
       ++i) {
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

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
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
    std::unique_ptr<engine::Engine> engine;
    auto [firstMs, firstScreen] = Start(device, engine);
    std::printf("offline start, new device -> %-10s %6.1f ms beyond the 2 s wait\n", firstScreen.c_str(), firstMs);
    vastion::Hestia::Instance()->dataPlayer.SetTutorialComplete(true);
    vastion::Hestia::Instance()->SaveDataPlayer();
    engine.reset();
    auto [homeMs, homeScreen] = Start(device, engine);
    std::printf("offline start, known device -> %-8s %6.1f ms beyond the 2 s wait\n", homeScreen.c_str(), homeMs);
    engine.reset();

    // The same on the real clock, drawing every frame as the window does: the 2 s wait is
    // real now, and taken off.
    engine::sdl::SdlRenderer renderer(window->renderer());
    auto [realMs, realScreen] = Start(device, engine, &renderer);
    std::printf("offline start, real time, drawn -> %-6s %6.1f ms beyond the 2 s wait\n", realScreen.c_str(), realMs - 2000);
    engine->LoadScene("Home");
    for (int i = 0; i < 30; ++i) engine->RunFrame(Frame);
    Report("home screen", TimeFrames(*engine, nullptr));
    engine->SetRenderer(nullptr);
    Report("home screen, the game's frame without drawing", TimeFrames(*engine, nullptr));
    engine->SetRenderer(&renderer);

    pairly::ActionPhaseManager& match = *pairly::ActionPhaseManager::Instance();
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
    Report("seasonal board, 100 cards, still", TimeFrames(*engine, nullptr));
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
