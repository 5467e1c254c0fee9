#include "EmbeddedBackend.h"

#include <filesystem>
#include <iostream>

#include "Vastion/GameSettings.h"

#if PAIRLY_EMBEDDED_BACKEND
#include "Server/Server.h"
#else
// A build without the service still owns an (always empty) pointer to one.
namespace server {
class Server {};
}  // namespace server
#endif

namespace pairly {

EmbeddedBackend::EmbeddedBackend() = default;

EmbeddedBackend::~EmbeddedBackend() {
#if PAIRLY_EMBEDDED_BACKEND
  if (m_server) m_server->Stop();
#endif
}

std::string EmbeddedBackend::Start(const std::string& dataDir, const std::string& contentDir) {
#if PAIRLY_EMBEDDED_BACKEND
  // The service must serve the title the game signs in to.
  if (std::string problem = vastion::GameSettings::Load(contentDir + "/settings/gamesettings.json"); !problem.empty()) {
    m_error = problem;
  } else {
    const std::filesystem::path folder = std::filesystem::path(dataDir) / "backend";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    server::ServerConfig config;
    config.listenAddress = "127.0.0.1";
    config.port = 0;
    config.dataDir = folder.string();
    config.databaseUrl = "sqlite:" + (folder / "pairly.db").string();
    config.seedDir = contentDir + "/title";
    config.titleId = vastion::GameSettings::PLAYFAB_ID_GAME;
    config.ioThreads = 1;
    config.workerThreads = 2;
    auto service = std::make_unique<server::Server>(config);
    if (const server::Status started = service->Start(); started.ok()) {
      m_server = std::move(service);
      return m_server->baseUrl();
    } else {
      m_error = started.error().message;
    }
  }
#else
  (void)dataDir;
  (void)contentDir;
  m_error = "this build has no embedded service; give --backend URL";
#endif
  std::cerr << "pairly: the embedded backend service could not start: " << m_error << '\n';
  return {};
}

}  // namespace pairly
