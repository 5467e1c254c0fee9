#pragma once
// The whole game on the headless engine: its screens registered, the first screen loaded,
// and the terminal driver to play it as a player would.
#include <sstream>

#include "Engine/Headless/TerminalDriver.h"
#include "Scripts/GameApp.h"
#include "Scripts/Screens.h"
#include "Support/GameEngineFixture.h"
#include "Support/DriverCommands.h"
#include "Vastion/GameSettings.h"

namespace testsupport {

class GameFixture : public GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    vastion::GameSettings::Load(std::string(PAIRLY_CONTENT_DIR) + "/settings/gamesettings.json");
  }

  // Starts the game as `pairly` does: FirstLoading, and a frame or two for it to show.
  void Launch() {
    pairly::RegisterScreens(*engine, *context);
    engine->LoadScene("FirstLoading");
    Frames(2);
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
    driver->popupOpen = pairly::PopupOpenCheck(*context);
  }

  void Relaunch() {
    driver.reset();
    StartEngine();
    Launch();
  }
  // Runs driver commands; fails the test at the first that fails.
  void Play(const std::string& commands) { testsupport::PlayCommands(*driver, commands); }
  engine::TerminalDriver::Outcome Try(const std::string& command) { return driver->RunLine(command); }
  bool Exists(const char* file) const { return std::filesystem::exists(dataDir / file); }

  std::ostringstream output;
  std::unique_ptr<engine::TerminalDriver> driver;
};

}  // namespace testsupport
