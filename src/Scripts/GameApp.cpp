#include "Scripts/GameApp.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "Scripts/DeviceIdentity.h"
#include "Scripts/Screens.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"

namespace pairly {
namespace {

namespace fs = std::filesystem;

std::string OperatingSystem() {
  utsname name{};
  if (uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.release;
}

}  // namespace

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return (fs::path(xdg) / "pairly").string();
  }
  const char* home = std::getenv("HOME");
  return (fs::path(home != nullptr ? home : ".") / ".local" / "share" / "pairly").string();
}

StartResult StartGame(const GameOptions& options) {
  std::error_code error;
  fs::create_directories(options.dataDir, error);
  if (error || !fs::is_directory(options.dataDir)) {
    return {nullptr, "cannot use data folder " + options.dataDir + ": " + error.message()};
  }
  if (std::string problem = vastion::GameSettings::Load(options.contentDir + "/settings/gamesettings.json");
      !problem.empty()) {
    return {nullptr, problem};
  }

  engine::EngineOptions engineOptions;
  engineOptions.app.persistentDataPath = fs::absolute(options.dataDir).string();
  engineOptions.app.contentPath = options.contentDir;
  if (!options.generatedDir.empty()) engineOptions.app.generatedContentPath = options.generatedDir;
  engineOptions.device = {DeviceIdentity::Obtain(options.dataDir), "Desktop", OperatingSystem()};
  engineOptions.seed = options.seed.value_or(std::random_device()());
  if (!options.virtualTime) engineOptions.clock = std::make_unique<engine::SystemClock>();
  if (options.makeAudio) engineOptions.audio = options.makeAudio();
  if (options.makeUrlOpener) engineOptions.urlOpener = options.makeUrlOpener();
  auto engine = std::make_unique<engine::Engine>(std::move(engineOptions));

  RegisterScreens(*engine);
  vastion::Pandora::Instance()->serviceUrl = options.backendUrl;
  if (options.offline) vastion::Hestia::Instance()->PlayOfflineThisRun();
  SaveBoardChoices(options.board);
  engine->LoadScene("FirstLoading");
  return {std::move(engine), {}};
}

bool IsPopupOpen(const std::string& key) {
  vastion::Gaia* gaia = vastion::Gaia::Instance();
  return gaia != nullptr && gaia->IsAnyPopupOpen() && gaia->currentPopupID == key;
}

}  // namespace pairly
