#include "Scripts/GameApp.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "Platform/Ads/AdNetwork.h"
#include "Scripts/DeviceIdentity.h"
#include "Scripts/Screens.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Platforms/PlatformsManager.h"
#include "Vastion/Utils/DebugLog.h"

namespace pairly {
namespace {

namespace fs = std::filesystem;

// Gives system name and release joined by a space, such as "Linux 6.1.0"; when uname fails, the
// plain name stands in.
std::string OperatingSystem() {
  utsname name{};
  if (uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.release;
}

}  // namespace

std::string DefaultDataDir() {
  // A cheat build keeps a device of its own: its reset and its grants never touch the player's.
  const char* folder = vastion::GameSettings::IS_CHEAT ? "pairly-cheats" : "pairly";
  // A variable that is set but empty counts as unset, so the path falls back to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return (fs::path(xdg) / folder).string();
  }
  const char* home = std::getenv("HOME");
  // Without HOME the folder is relative to the working directory: "./.local/share/pairly".
  return (fs::path(home != nullptr ? home : ".") / ".local" / "share" / folder).string();
}

StartResult StartGame(const GameOptions& options) {
  std::error_code error;
  fs::create_directories(options.dataDir, error);
  if (error || !fs::is_directory(options.dataDir)) {
    return {nullptr, nullptr, "cannot use data folder " + options.dataDir + ": " + error.message()};
  }
  if (std::string problem = vastion::GameSettings::Load(options.contentDir + "/settings/gamesettings.json");
      !problem.empty()) {
    return {nullptr, nullptr, problem};
  }

  engine::EngineOptions engineOptions;
  engineOptions.app.persistentDataPath = fs::absolute(options.dataDir).string();
  engineOptions.app.contentPath = options.contentDir;
  if (!options.generatedDir.empty()) engineOptions.app.generatedContentPath = options.generatedDir;
  engineOptions.device = {DeviceIdentity::Obtain(options.dataDir), "Desktop", OperatingSystem()};
  engineOptions.seed = options.seed.value_or(std::random_device()());
  if (options.now) {
    const engine::DateTime startUtc = options.now->ToUniversalTime();
    if (options.virtualTime) {
      engineOptions.clock = std::make_unique<engine::VirtualClock>(startUtc);
    } else {
      engineOptions.clock = std::make_unique<engine::SystemClock>(startUtc);
    }
  } else if (!options.virtualTime) {
    engineOptions.clock = std::make_unique<engine::SystemClock>();
  }
  if (options.makeAudio) engineOptions.audio = options.makeAudio();
  if (options.makeUrlOpener) engineOptions.urlOpener = options.makeUrlOpener();
  auto engine = std::make_unique<engine::Engine>(std::move(engineOptions));
  auto game = GameContext::Create(*engine);

  RegisterScreens(*engine, *game);
  platform::ads::AdNetwork::Current().settings = options.ads;
  game->pandora().serviceUrl = options.backendUrl;
  game->platforms().gameServicesFolder = options.gameServicesDir;
  if (options.crashTest) {
    engine->onSceneLoaded.AddListener([](const std::string& name) {
      if (name == "FirstLoading") return;
      vastion::WarningLog("crash test: the game ends abnormally now, as --crash-test asked");
      engine::Application::ForceCrash();
    });
  }
  if (options.offline) game->hestia().PlayOfflineThisRun();
  SaveBoardChoices(game->hestia(), options.board);
  engine->LoadScene("FirstLoading");
  return {std::move(game), std::move(engine), {}};
}

std::int64_t UnixMs(const engine::DateTime& local) {
  return (local.ToUniversalTime().Ticks() - engine::DateTime::UnixEpochTicks) / 10'000;
}

std::optional<engine::DateTime> ParseLocalDateTime(const std::string& text) {
  using engine::DateTime;
  // The length test comes first because the index tests rely on it: 16 characters for
  // "2026-12-24T10:00", 19 with ":30" added.
  if ((text.size() != 16 && text.size() != 19) || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      (text.size() == 19 && text[16] != ':')) {
    return std::nullopt;
  }
  const auto year = DateTime::ReadDigits(text, 0, 4);
  const auto month = DateTime::ReadDigits(text, 5, 2);
  const auto day = DateTime::ReadDigits(text, 8, 2);
  const auto hour = DateTime::ReadDigits(text, 11, 2);
  const auto minute = DateTime::ReadDigits(text, 14, 2);
  const auto second = text.size() == 19 ? DateTime::ReadDigits(text, 17, 2) : std::optional<int>(0);
  // Presence is tested before any value is read, and the month before DaysInMonth uses it.
  // "2026-02-29T10:00" has valid digits but fails, as that February has 28 days.
  if (!year || !month || !day || !hour || !minute || !second || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
      *day > DateTime::DaysInMonth(*year, *month) || *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  return DateTime::FromCivil(*year, *month, *day, *hour, *minute, *second, 0, engine::DateTimeKind::Local);
}

bool IsPopupOpen(const vastion::Gaia& gaia, const std::string& key) {
  return gaia.IsAnyPopupOpen() && gaia.currentPopupID == key;
}

std::function<bool(const std::string&)> PopupOpenCheck(const GameContext& game) {
  return [&gaia = game.gaia()](const std::string& key) { return IsPopupOpen(gaia, key); };
}

}  // namespace pairly
