#pragma once
// Pictures of every screen and of the popups each one can open, one PNG each, drawn by the
// window backend as a player would see them: for the README and for the tests that check
// that every screen draws. Screens are shown in turn by name; the game tells which popups the
// shown screen has and how to open and close them.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "Engine/Engine.h"
#include "Engine/Sdl/SdlRenderer.h"

namespace engine::sdl {

struct TourHooks {
  std::function<std::vector<std::string>()> popupKeys;  // of the screen now shown
  std::function<void(const std::string&)> openPopup;
  std::function<void()> closePopups;
  // After the first screen is taken: take the game through its start, as a player would.
  std::function<void()> finishStart;
  // Before a screen is shown: give it what it shows (a match board needs a deal).
  std::function<void(const std::string&)> beforeScreen;
  // Further pictures of a screen in other states (boards of other sizes), by name; each is
  // taken after `beforeVariant(screen, name)` and a fresh load of the screen, without popups.
  std::function<std::vector<std::string>(const std::string&)> variants;
  std::function<void(const std::string&, const std::string&)> beforeVariant;
  // Once the variant's screen has settled: play what the picture shows (a pair turned), running
  // the frames it needs; the picture is taken right after.
  std::function<void(const std::string&, const std::string&)> playVariant;
  // Once the variant's screen shows: put it in that state (another tab, a popup of its own).
  std::function<void(const std::string&, const std::string&)> onVariantShown;
};

class ScreenshotTour {
 public:
  struct Report {
    std::vector<std::string> written;  // file names, in the order taken
    std::vector<std::string> problems; // screens or popups that could not be shown, with why
  };

  ScreenshotTour(Engine& engine, SdlRenderer& renderer, SDL_Renderer* output, std::filesystem::path folder, TourHooks hooks);

  // The screen showing now first, then every other registered screen.
  Report Run();

 private:
  bool Show(const std::string& screen, Report& report);
  void ShootScreen(const std::string& screen, Report& report);
  void ShootVariant(const std::string& screen, const std::string& variant, Report& report);
  // Runs one frame and keeps its pixels.
  std::vector<std::uint32_t> Capture();
  bool Save(const std::vector<std::uint32_t>& pixels, const std::string& name, Report& report);
  void Frames(int count);

  Engine& m_engine;
  SdlRenderer& m_renderer;
  SDL_Renderer* m_output;
  std::filesystem::path m_folder;
  TourHooks m_hooks;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace engine::sdl
