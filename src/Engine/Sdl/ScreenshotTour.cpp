/*
 * Walks the engine through its screens and writes a PNG for each screen, popup and variant it
 * manages to show. Run settles the order, Show brings a screen up, ShootScreen and ShootVariant
 * put it in its states, and Capture and Save turn one frame into a file. Failures that these steps
 * detect become lines in the report, and the tour goes on with the next picture. Capture sets
 * m_width and m_height and Save reads them, so pixels must be saved before a frame of another size
 * is captured.
 */
#include "Engine/Sdl/ScreenshotTour.h"

#include <SDL_image.h>

#include <algorithm>
#include <exception>

#include "Engine/Headless/TerminalDriver.h"
#include "Engine/Sdl/SdlHandles.h"

namespace engine::sdl {
namespace {

// Frames a screen gets to settle (its Start, first animations) before it is taken.
constexpr int SettleFrames = 24;
// Also the wait after onVariantShown has changed a variant's state.
constexpr int PopupFrames = 12;

}  // namespace

ScreenshotTour::ScreenshotTour(Engine& engine, SdlRenderer& renderer, SDL_Renderer* output, std::filesystem::path folder,
                               TourHooks hooks)
    : m_engine(engine), m_renderer(renderer), m_output(output), m_folder(std::move(folder)), m_hooks(std::move(hooks)) {}

// Stops early once the engine has been asked to quit, so fewer than `count` frames may run.
void ScreenshotTour::Frames(int count) {
  for (int i = 0; i < count && !m_engine.quitRequested(); ++i) m_engine.RunFrame(TerminalDriver::FrameSeconds);
}

// The pixels are read inside the renderer's hook because SDL does not promise the frame's contents
// after it is presented. The hook holds a reference to the local vector, so it must be cleared
// before returning. If a quit request keeps the frame from running, the result is empty.
std::vector<std::uint32_t> ScreenshotTour::Capture() {
  std::vector<std::uint32_t> pixels;
  m_renderer.beforePresent = [this, &pixels] {
    SDL_GetRendererOutputSize(m_output, &m_width, &m_height);
    pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0);
    // Four bytes per pixel: a row 800 pixels wide takes 3200 bytes. A failed read leaves the
    // vector empty, which Save reports.
    if (SDL_RenderReadPixels(m_output, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), m_width * 4) != 0) pixels.clear();
  };
  Frames(1);
  m_renderer.beforePresent = nullptr;
  return pixels;
}

bool ScreenshotTour::Save(const std::vector<std::uint32_t>& pixels, const std::string& name, Report& report) {
  if (pixels.empty()) {
    report.problems.push_back(name + ": the frame could not be read");
    return false;
  }
  // The surface borrows the vector's memory without copying it, so `pixels` must outlive it.
  // Saving only reads, which is why the const_cast does no harm.
  SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), m_width, m_height, 32,
                                                           m_width * 4, SDL_PIXELFORMAT_ARGB8888));
  const std::string file = name + ".png";
  if (!surface || IMG_SavePNG(surface.get(), (m_folder / file).c_str()) != 0) {
    report.problems.push_back(name + ": " + IMG_GetError());
    return false;
  }
  report.written.push_back(file);
  return true;
}

bool ScreenshotTour::Show(const std::string& screen, Report& report) {
  try {
    // The screen already showing is taken as it stands only while nothing has been written. After
    // the first picture each screen gets its hook and a fresh load, even if it is active.
    if (m_engine.activeScene() != screen || !report.written.empty()) {
      if (m_hooks.beforeScreen) m_hooks.beforeScreen(screen);
      if (!m_engine.LoadScene(screen)) {
        report.problems.push_back(screen + ": it cannot be loaded (the log says why)");
        return false;
      }
      Frames(1);
    }
    // Let it settle, unless it moves on by itself (a loading screen): then show it again.
    for (int i = 0; i < SettleFrames && m_engine.activeScene() == screen; ++i) Frames(1);
    if (m_engine.activeScene() != screen) {
      m_engine.LoadScene(screen);
      // Far fewer frames than settling takes, so a screen that moves on by itself is still there
      // for the picture.
      Frames(2);
    }
  } catch (const std::exception& error) {
    report.problems.push_back(screen + ": " + error.what());
    return false;
  }
  if (m_engine.activeScene() == screen) return true;
  report.problems.push_back(screen + ": it did not stay on screen");
  return false;
}

void ScreenshotTour::ShootScreen(const std::string& screen, Report& report) {
  if (m_hooks.closePopups) m_hooks.closePopups();
  // The baseline for the popups below: the comparison is exact, pixel for pixel.
  const auto bare = Capture();
  if (!Save(bare, screen, report)) return;
  const auto keys = m_hooks.popupKeys ? m_hooks.popupKeys() : std::vector<std::string>{};
  for (const auto& key : keys) {
    try {
      m_hooks.openPopup(key);
      Frames(PopupFrames);
      const auto open = Capture();
      // A popup that draws nothing new did not open from here (it needs its screen's set-up).
      if (open == bare) {
        report.problems.push_back(screen + "-" + key + ": the popup shows nothing from here");
      } else {
        Save(open, screen + "-" + key, report);
      }
    } catch (const std::exception& error) {
      report.problems.push_back(screen + "-" + key + ": " + error.what());
    }
    // Runs after a failed popup too, so that the next one starts from the bare screen.
    if (m_hooks.closePopups) m_hooks.closePopups();
    Frames(2);
  }
}

// The order matters: the state is prepared before the load, popups are closed once the screen has
// settled, and only then do the two later hooks act on it. A hook that throws ends the variant
// with a problem and no picture.
void ScreenshotTour::ShootVariant(const std::string& screen, const std::string& variant, Report& report) {
  const std::string name = screen + "-" + variant;
  try {
    if (m_hooks.beforeVariant) m_hooks.beforeVariant(screen, variant);
    m_engine.LoadScene(screen);
    Frames(SettleFrames);
  } catch (const std::exception& error) {
    report.problems.push_back(name + ": " + error.what());
    return;
  }
  // Catches a load that left another screen active as well as a screen that moved on while
  // settling.
  if (m_engine.activeScene() != screen) {
    report.problems.push_back(name + ": it did not stay on screen");
    return;
  }
  if (m_hooks.closePopups) m_hooks.closePopups();
  Frames(2);
  try {
    if (m_hooks.playVariant) m_hooks.playVariant(screen, variant);
  } catch (const std::exception& error) {
    report.problems.push_back(name + ": " + error.what());
    return;
  }
  if (m_hooks.onVariantShown) {
    try {
      m_hooks.onVariantShown(screen, variant);
    } catch (const std::exception& error) {
      report.problems.push_back(name + ": " + error.what());
      return;
    }
    Frames(PopupFrames);
  }
  Save(Capture(), name, report);
}

ScreenshotTour::Report ScreenshotTour::Run() {
  Report report;
  std::filesystem::create_directories(m_folder);
  // With "Menu" active and "Board" and "Menu" registered, the order is "Menu", "Board". An empty
  // active name means no screen, so the registered order is used alone.
  std::vector<std::string> order{m_engine.activeScene()};
  if (order.front().empty()) order.clear();
  for (const auto& name : m_engine.screens().Names()) {
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
  }
  for (const auto& screen : order) {
    if (Show(screen, report)) {
      ShootScreen(screen, report);
      for (const auto& variant : m_hooks.variants ? m_hooks.variants(screen) : std::vector<std::string>{}) {
        ShootVariant(screen, variant, report);
      }
    }
    // Outside the check on Show, so the game is taken through its start even when the first screen
    // failed.
    if (screen == order.front() && m_hooks.finishStart) m_hooks.finishStart();
  }
  return report;
}

}  // namespace engine::sdl
