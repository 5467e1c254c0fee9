#include "Scripts/GameApp.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "Scripts/Layouts/FirstLoading.h"
#include "Scripts/Screens.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"

namespace pairly {
namespace {

namespace fs = std::filesystem;

// The device's unique identifier: made once per data folder and kept beside the game's files,
// as a phone keeps its own.
std::string DeviceIdentifier(const fs::path& dataDir) {
  const fs::path file = dataDir / ".device-id";
  std::ifstream in(file);
  std::string id;
  if (in >> id && id.size() == 32) return id;
  std::random_device entropy;
  const char* digits = "0123456789abcdef";
  id.clear();
  for (int i = 0; i < 32; ++i) id += digits[entropy() % 16];
  std::ofstream(file) << id;
  return id;
}

std::string OperatingSystem() {
  utsname name{};
  if (uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.release;
}

}  // namespace

void SwitchOfflineModeOn() {
  vastion::Hestia& hestia = *vastion::Hestia::Instance();
  hestia.Init();
  FirstLoading::PrepareLocalSaveSettings();
  hestia.dataSettings.SetOfflineMode(true);
  hestia.SaveDataSetting();
}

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
  engineOptions.device = {DeviceIdentifier(options.dataDir), "Desktop", OperatingSystem()};
  engineOptions.seed = options.seed.value_or(std::random_device()());
  if (!options.virtualTime) engineOptions.clock = std::make_unique<engine::SystemClock>();
  if (options.makeAudio) engineOptions.audio = options.makeAudio();
  auto engine = std::make_unique<engine::Engine>(std::move(engineOptions));

  RegisterScreens(*engine);
  vastion::Pandora::Instance()->serviceUrl = options.backendUrl;
  if (options.offline) SwitchOfflineModeOn();
  SaveBoardChoices(options.board);
  engine->LoadScene("FirstLoading");
  return {std::move(engine), {}};
}

bool IsPopupOpen(const std::string& key) {
  vastion::Gaia* gaia = vastion::Gaia::Instance();
  return gaia != nullptr && gaia->IsAnyPopupOpen() && gaia->currentPopupID == key;
}

}  // namespace pairly
