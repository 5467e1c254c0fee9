#include "SdlFrontEnd.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "Engine/Resources/Resources.h"
#include "Engine/Sdl/ScreenshotTour.h"
#include "Engine/Sdl/SdlAudio.h"
#include "Engine/Sdl/SdlContext.h"
#include "Engine/Sdl/SdlInput.h"
#include "Engine/Sdl/SdlLoop.h"
#include "Engine/Sdl/SdlRenderer.h"
#include "Engine/Sdl/SdlWindow.h"
#include "Engine/Sdl/SilentAudio.h"
#include "Engine/Ui/Button.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Vastion/Gaia/Gaia.h"

namespace pairly {
namespace {

namespace fs = std::filesystem;
namespace sdl = engine::sdl;

// The tour's view of the game: its popups, its start (agree, then wait for the first menu or
// the tutorial board) and a full board to show on the match screen.
engine::sdl::TourHooks GameTour(engine::Engine& engine) {
  using vastion::Gaia;
  sdl::TourHooks hooks;
  hooks.finishStart = [&engine] {
    engine::Element* agree = engine.world().Find("popupAgreement/btnAgree");
    auto* button = agree != nullptr ? agree->GetComponent<engine::Button>() : nullptr;
    if (button != nullptr) {
      agree->parent()->SetActive(true);
      button->Click();
    }
    for (int frame = 0; frame < 600 && engine.activeScene() == "FirstLoading"; ++frame) engine.RunFrame(1.0 / 60.0);
  };
  hooks.beforeScreen = [](const std::string& screen) {
    if (screen != "APCampaign") return;
    ActionPhaseManager& match = *ActionPhaseManager::Instance();
    match.gameType = EnumsGame::GameType::FREE_MODE_GAME;
    match.selectedMission.SetLevelPair(20);
    match.CreateCards(20);
    match.PairingCards(20);
  };
  hooks.popupKeys = [] {
    std::vector<std::string> keys;
    if (Gaia* gaia = Gaia::Instance()) {
      for (const auto& [key, popup] : gaia->mapPopup) {
        if (popup) keys.push_back(key);
      }
    }
    return keys;
  };
  hooks.openPopup = [](const std::string& key) {
    if (Gaia* gaia = Gaia::Instance()) gaia->OpenPopup(key);
  };
  hooks.closePopups = [] {
    Gaia* gaia = Gaia::Instance();
    if (gaia == nullptr) return;
    gaia->ClosePopup();
    gaia->ClosePopupError();
    for (const auto& [key, popup] : gaia->mapPopup) {
      if (popup) popup->element()->SetActive(false);
    }
  };
  return hooks;
}

}  // namespace

std::optional<int> PlayInWindow(GameOptions options, std::string& reason) {
  // Without a display server to talk to, SDL would only try its way down to an invisible window.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("SDL_VIDEODRIVER") == nullptr) {
    reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return std::nullopt;
  }
  auto context = sdl::SdlContext::Open(reason);
  if (!context) return std::nullopt;
  if (!context->visible()) {
    reason = "only the " + context->videoDriver() + " video driver is available";
    return std::nullopt;
  }
  auto window = sdl::SdlWindow::Open(sdl::WindowOptions{}, reason);
  if (!window) return std::nullopt;
  std::string soundProblem;
  options.virtualTime = false;
  options.makeAudio = [&soundProblem] { return sdl::SdlAudio::Open(soundProblem); };
  auto started = StartGame(options);
  if (!started.engine) {
    std::cerr << "pairly: " << started.error << '\n';
    return 1;
  }
  if (!soundProblem.empty()) std::cout << "pairly: no sound device (" << soundProblem << "); playing silently\n";
  engine::Engine& engine = *started.engine;
  window->SetIcon(engine::Resources::ImageFile("icon_large"));
  sdl::SdlRenderer renderer(window->renderer());
  engine.SetRenderer(&renderer);
  sdl::SdlInput input(engine, *window, renderer);
  sdl::SdlLoop loop(engine, renderer, input);
  try {
    loop.Run();
  } catch (const std::exception& error) {
    std::cerr << "pairly: " << error.what() << '\n';
    return 2;
  }
  return 0;
}

int WriteScreenshots(GameOptions options, const std::string& folder) {
  // No display needed, and the same pixels on every machine.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string reason;
  auto context = sdl::SdlContext::Open(reason);
  sdl::WindowOptions look;
  look.software = true;
  auto window = context ? sdl::SdlWindow::Open(look, reason) : nullptr;
  if (!window) {
    std::cerr << "pairly: cannot draw offscreen: " << reason << '\n';
    return 1;
  }
  // A fresh device of its own, so the player's data is never touched.
  const fs::path device = fs::temp_directory_path() / ("pairly-screenshots-" + std::to_string(::getpid()));
  fs::remove_all(device);
  options.dataDir = device.string();
  options.offline = true;
  options.virtualTime = true;
  if (!options.seed) options.seed = 7;
  options.makeAudio = [] { return std::make_unique<sdl::SilentAudio>(); };
  int status = 0;
  {
    auto started = StartGame(options);
    if (!started.engine) {
      std::cerr << "pairly: " << started.error << '\n';
      return 1;
    }
    engine::Engine& engine = *started.engine;
    sdl::SdlRenderer renderer(window->renderer());
    engine.SetRenderer(&renderer);
    for (int frame = 0; frame < 2; ++frame) engine.RunFrame(1.0 / 60.0);
    sdl::ScreenshotTour tour(engine, renderer, window->renderer(), folder, GameTour(engine));
    const auto report = tour.Run();
    for (const auto& problem : report.problems) std::cout << "pairly: not taken: " << problem << '\n';
    std::cout << "pairly: " << report.written.size() << " pictures in " << folder << '\n';
    status = report.written.empty() ? 1 : 0;
    engine.SetRenderer(nullptr);
  }
  fs::remove_all(device);
  return status;
}

}  // namespace pairly
