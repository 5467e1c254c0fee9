// pairly: the game, in a window; in the terminal with --headless or when there is no display.
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "EmbeddedBackend.h"
#include "Engine/Headless/TerminalDriver.h"
#include "SdlFrontEnd.h"
#include "Scripts/GameApp.h"

int main(int argc, char** argv) {
  CLI::App app{"Pairly: turn the cards two at a time and find the pairs."};
  pairly::GameOptions options;
  options.dataDir = pairly::DefaultDataDir();
  options.contentDir = PAIRLY_CONTENT_DIR;
  if (const char* content = std::getenv("PAIRLY_CONTENT_DIR")) options.contentDir = content;
  bool headless = false;
  std::string script;
  std::uint64_t seed = 0;
  app.add_option("--data-dir", options.dataDir, "the game's private folder")->capture_default_str();
  app.add_option("--backend", options.backendUrl, "a remote game-backend service instead of the embedded one");
  app.add_flag("--offline", options.offline, "switch offline mode on before start");
  app.add_flag("--headless", headless, "play in the terminal, without a window");
  app.add_option("--script", script, "with --headless: run the commands of FILE, stop at the first failure")
      ->check(CLI::ExistingFile);
  auto* seedOption = app.add_option("--seed", seed, "seed the shared random generator (reproducible runs)");
  std::string now;
  app.add_option("--now", now, "start the device clock at this local time, e.g. 2026-12-24T10:00 (any event's day)");
  std::string screenshots;
  app.add_option("--screenshots", screenshots, "write a picture of every screen and popup into DIR, then quit");
  CLI11_PARSE(app, argc, argv);
  if (*seedOption) options.seed = seed;
  if (!now.empty()) {
    options.now = pairly::ParseLocalDateTime(now);
    if (!options.now) {
      std::cerr << "pairly: --now wants a local date-time like 2026-12-24T10:00, not " << now << '\n';
      return 1;
    }
  }

  if (!screenshots.empty()) return pairly::WriteScreenshots(options, screenshots);
  // With no --backend the service runs in this process; declared before the game so that it
  // stops after the game's last request.
  pairly::EmbeddedBackend embedded;
  if (options.backendUrl.empty() && !options.offline) options.backendUrl = embedded.Start(options.dataDir, options.contentDir);
  if (!headless) {
    std::string reason;
    if (auto status = pairly::PlayInWindow(options, reason)) return *status;
    std::cout << "pairly: no display (" << reason << "); playing in the terminal (type commands, 'tree' to look)\n";
  }
  auto started = pairly::StartGame(options);
  if (!started.engine) {
    std::cerr << "pairly: " << started.error << '\n';
    return 1;
  }
  engine::Engine& engine = *started.engine;
  engine::TerminalDriver driver(engine, std::cout);
  driver.popupOpen = pairly::IsPopupOpen;
  try {
    // One frame loads the first screen, the next shows it (its Start runs).
    for (int frame = 0; frame < 2; ++frame) engine.RunFrame(engine::TerminalDriver::FrameSeconds);
    if (!script.empty()) {
      std::ifstream in(script);
      return driver.Run(in, true, false);
    }
    driver.PrintTree();
    return driver.Run(std::cin, false, true);
  } catch (const std::exception& error) {
    std::cerr << "pairly: " << error.what() << '\n';
    return 2;
  }
}
