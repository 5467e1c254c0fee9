#pragma once
// Stand-in for the platform's game-services SDK on a desktop: the player's game-services
// account (GameServicesAccount) signs in against the service's game-services identity, hands
// out one-time server auth codes for the backend sign-in, adds steps to incremental
// achievements kept per account on the service, and shows what the service holds in an
// overview drawn over the game.
//
// Like the backend client, it performs its requests one at a time on a worker thread of its
// own and delivers every answer on the main thread, in a later frame.
//
//   platform::GameServicesPlatform games(engine, {serviceUrl, accountFolder}, {{"profile"}, false, {}});
//   games.Authenticate([&](bool signedIn) {
//     if (signedIn) games.RequestServerSideAccess(false, [](const std::string& code) { ... });
//   });
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Backend/RequestQueue.h"
#include "Platform/GameServices/AchievementProgress.h"

namespace engine {
class Engine;
}

namespace platform {

class AchievementsOverview;

// Where the desktop's game services are: the service that holds the identity, and the folder
// of the player's account.
struct GameServicesEnvironment {
  std::string serviceUrl;
  std::filesystem::path accountFolder;
};

struct GameServicesConfiguration {
  std::vector<std::string> oauthScopes;
  // The SDK's own debug lines (never a code, token or secret), written to `log`.
  bool debugLogging = false;
  std::function<void(std::string_view)> log;
};

class GameServicesPlatform {
 public:
  static constexpr std::string_view LogPrefix = "GameServices : ";

  GameServicesPlatform(engine::Engine& engine, GameServicesEnvironment environment,
                       GameServicesConfiguration configuration);
  // Requests still queued are dropped and no answer is delivered any more.
  ~GameServicesPlatform();
  GameServicesPlatform(const GameServicesPlatform&) = delete;
  GameServicesPlatform& operator=(const GameServicesPlatform&) = delete;

  const GameServicesConfiguration& configuration() const { return m_configuration; }
  // Signs the device's account in; on a device that has none yet, a new account is made and
  // kept. `onDone(true)` once signed in.
  void Authenticate(std::function<void(bool)> onDone);
  bool IsAuthenticated() const { return m_authenticated; }
  // A new one-time server auth code for the backend; `forceRefresh` signs in again first.
  // The empty text when none could be had (not signed in, no service).
  void RequestServerSideAccess(bool forceRefresh, std::function<void(const std::string&)> onCode);
  // Adds `steps` to the achievement on the service. Refused (false) when not signed in or when
  // there is nothing to add.
  void IncrementAchievement(const std::string& achievementId, std::int32_t steps, std::function<void(bool)> onDone);
  // What the service holds for this account; none when it cannot be read.
  void LoadAchievements(std::function<void(const std::optional<std::vector<AchievementProgress>>&)> onLoaded);
  // Draws the overview over the current screen once the service answered (nothing when not
  // signed in).
  void ShowAchievementsUI();

 private:
  struct Worker;
  void Log(std::string_view line) const;
  // Runs `job` on the worker and `deliver` with its result on the main thread.
  template <class Result>
  void Perform(std::function<Result(Worker&)> job, std::function<void(const Result&)> deliver);

  engine::Engine& m_engine;
  GameServicesConfiguration m_configuration;
  bool m_authenticated = false;
  std::unique_ptr<AchievementsOverview> m_overview;
  // Answers posted to the main thread are delivered only while this lives.
  std::shared_ptr<char> m_alive = std::make_shared<char>(0);
  std::shared_ptr<Worker> m_worker;
  RequestQueue m_queue;  // last: stopped and joined first
};

}  // namespace platform
