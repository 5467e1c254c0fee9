#pragma once
// Starting the game: the engine with its services, the game's screens, the first screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Engine.h"
#include "Platform/Ads/AdNetworkSettings.h"
#include "Scripts/BoardChoices.h"
#include "Scripts/GameContext.h"

namespace vastion {
class Gaia;
}

namespace pairly {

struct GameOptions {
  std::string dataDir;
  std::string contentDir;
  std::string generatedDir;  // the generated pictures and sounds; empty: the build's folder
  std::optional<std::uint64_t> seed;
  // Plays this run offline (`pairly --offline`); the saved setting, the options toggle's, stays.
  bool offline = false;
  BoardChoices board;  // accessibility choices to save before start
  std::string backendUrl;  // empty: the embedded service
  bool virtualTime = true;
  // The device clock's local date-time at start (`pairly --now`); none: the real one.
  std::optional<engine::DateTime> now;
  // The sound device; none given: the headless recorder.
  std::function<std::unique_ptr<engine::AudioDevice>()> makeAudio;
  // How the ad network stand-in answers (`pairly --ads-fill`, `--ads-latency`, `--ads-fail`,
  // `--ads-video`).
  platform::ads::AdNetworkSettings ads;
  // What opens links; none given: the headless opener (opens nothing).
  std::function<std::unique_ptr<engine::UrlOpener>()> makeUrlOpener;
  // Where the player's game-services account is kept (`pairly --game-services-dir`); empty:
  // in the private folder.
  std::string gameServicesDir;
  // Ends the process abnormally once the first screen after first loading shows
  // (`pairly --crash-test`): how the crash reports are checked.
  bool crashTest = false;
};

// Makes the engine and the game's context over it, registers the screens, applies the start
// options and loads "FirstLoading". Gives an error text instead when the game cannot start (an
// unusable data folder). The engine goes before the context (its behaviours use the context
// until they are gone): keep the two together, in this order.
struct StartResult {
  std::unique_ptr<GameContext> game;
  std::unique_ptr<engine::Engine> engine;
  std::string error;
};
StartResult StartGame(const GameOptions& options);

// Whether the popup under `key` is the one open now.
bool IsPopupOpen(const vastion::Gaia& gaia, const std::string& key);
// The same check as the terminal driver asks it (`wait-popup KEY`).
std::function<bool(const std::string&)> PopupOpenCheck(const GameContext& game);

// "2026-12-24T10:00" (seconds may follow, ":30") as a local date-time; none for any other text
// or a date that does not exist.
std::optional<engine::DateTime> ParseLocalDateTime(const std::string& text);
// A local date-time as milliseconds since 1970, UTC (how the service counts time).
std::int64_t UnixMs(const engine::DateTime& local);

// The default private folder: $XDG_DATA_HOME/pairly, or ~/.local/share/pairly (pairly-cheats
// in a cheat build).
std::string DefaultDataDir();

}  // namespace pairly
