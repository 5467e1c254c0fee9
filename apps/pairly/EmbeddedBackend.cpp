#include "EmbeddedBackend.h"

#include <filesystem>
#include <iostream>

#include "CheatTitle.h"
#include "EmbeddedDatabase.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Utils/DebugLog.h"

#if PAIRLY_EMBEDDED_BACKEND
#include "Server/ManualClock.h"
#include "Server/ShiftedClock.h"
#include "Server/Server.h"
#else
// A build without the service still owns an (always empty) pointer to one.
namespace server {
class Server {};
}  // namespace server
#endif

namespace pairly {

#if PAIRLY_EMBEDDED_BACKEND
namespace {

// A damaged database would keep the service down on every start; a new one lets the player
// play, and their progress reaches it from the device's copy.
void SetAsideWhenDamaged(const std::filesystem::path& file) {
  const EmbeddedDatabase database(file);
  std::string why;
  if (database.IsSound(why)) return;
  std::string problem;
  if (const auto aside = database.SetAside(problem)) {
    vastion::WarningLog("the embedded service's database " + file.string() + " cannot be used (" + why +
                        "); kept as " + *aside + ", and a new database started");
  } else {
    vastion::WarningLog("the embedded service's database " + file.string() + " cannot be used (" + why +
                        ") and could not be moved aside: " + problem);
  }
}

}  // namespace
#endif

EmbeddedBackend::EmbeddedBackend() = default;

#if PAIRLY_EMBEDDED_BACKEND
std::string EmbeddedBackend::StartService(const std::filesystem::path& folder, const std::string& seedDir,
                                          std::optional<ServiceClock> clock) {
  server::ServerConfig config;
  if (clock && clock->pace == ServiceClock::Pace::Standing) config.clock = std::make_shared<server::ManualClock>(clock->startMs);
  if (clock && clock->pace == ServiceClock::Pace::Running) config.clock = std::make_shared<server::ShiftedClock>(clock->startMs);
  config.listenAddress = "127.0.0.1";
  config.port = 0;
  config.dataDir = folder.string();
  config.databaseUrl = "sqlite:" + (folder / "pairly.db").string();
  config.seedDir = seedDir;
  config.titleId = vastion::GameSettings::PLAYFAB_ID_GAME;
  config.ioThreads = 1;
  config.workerThreads = 2;
  config.passwordLimits.threads = 1;  // one player signs in now and then
  // The game's own service on the player's device: a power cut may cost the last moments of
  // play, which the next session earns back; syncing every commit would cost battery and frames.
  config.durability = server::Durability::Normal;
  config.operatorChecks = false;
  auto service = std::make_unique<server::Server>(config);
  if (const server::Status started = service->Start(); !started.ok()) {
    m_error = started.error().message;
    return {};
  }
  m_server = std::move(service);
  return m_server->baseUrl();
}
#endif

EmbeddedBackend::~EmbeddedBackend() {
#if PAIRLY_EMBEDDED_BACKEND
  if (m_server) m_server->Stop();
#endif
}

std::string EmbeddedBackend::Start(const std::string& dataDir, const std::string& contentDir,
                                   std::optional<ServiceClock> clock) {
#if PAIRLY_EMBEDDED_BACKEND
  // The service must serve the title the game signs in to.
  if (std::string problem = vastion::GameSettings::Load(contentDir + "/settings/gamesettings.json"); !problem.empty()) {
    m_error = problem;
  } else {
    // A cheat build's service keeps a title and a database of its own: the cheats' grants never
    // reach the shipped title's players.
    const bool cheats = vastion::GameSettings::IS_CHEAT;
    const std::filesystem::path folder = std::filesystem::path(dataDir) / (cheats ? "backend-cheats" : "backend");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    SetAsideWhenDamaged(folder / "pairly.db");
    const CheatTitle cheatTitle = cheats ? WriteCheatTitle(contentDir + "/title", (folder / "title").string()) : CheatTitle{};
    if (cheats && cheatTitle.folder.empty()) {
      m_error = cheatTitle.error;
    } else if (std::string url = StartService(folder, cheats ? cheatTitle.folder : contentDir + "/title", clock);
               !url.empty()) {
      return url;
    }
  }
#else
  (void)dataDir;
  (void)contentDir;
  (void)clock;
  m_error = "this build has no embedded service; give --backend URL";
#endif
  std::cerr << "pairly: the embedded backend service could not start: " << m_error << '\n';
  return {};
}

}  // namespace pairly
