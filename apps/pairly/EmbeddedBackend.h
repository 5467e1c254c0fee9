#pragma once
// Embedded mode: with no --backend URL the game runs the backend service in its own process, on
// a free loopback port, with its SQLite file in the player's private folder. The game reaches
// it over HTTP like any other service. Declare it before the game starts so that it stops after
// the game's last request.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace server {
class Server;
}

namespace pairly {

// The embedded service's clock when it is not the real one: from `startMs` (ms since 1970,
// UTC), either standing still there or running on at the real pace.
struct ServiceClock {
  std::int64_t startMs = 0;
  enum class Pace { Standing, Running } pace = Pace::Running;
};

class EmbeddedBackend {
 public:
  EmbeddedBackend();
  ~EmbeddedBackend();
  EmbeddedBackend(const EmbeddedBackend&) = delete;
  EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

  // Starts the service for the title of the game's settings in `contentDir`, seeded from the
  // shipped title content (in a cheat build, a cheat-enabled copy of it, with a database of its
  // own: see CheatTitle). Gives its address ("http://127.0.0.1:40123"), or the empty text
  // when it cannot start; the reason is then in error() and on standard error, and the game
  // plays on as without a connection. `clock`: where the service's clock stands instead of at
  // the real time (the screenshot tour's day, or the date the player started the game at).
  std::string Start(const std::string& dataDir, const std::string& contentDir,
                    std::optional<ServiceClock> clock = std::nullopt);
  const std::string& error() const { return m_error; }

 private:
  // The service on its database in `folder`, seeded from `seedDir`; its address, or empty.
  std::string StartService(const std::filesystem::path& folder, const std::string& seedDir,
                           std::optional<ServiceClock> clock);
  std::unique_ptr<server::Server> m_server;
  std::string m_error;
};

}  // namespace pairly
