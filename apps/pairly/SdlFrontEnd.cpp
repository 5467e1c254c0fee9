#include "SdlFrontEnd.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Resources/Resources.h"
#include "Engine/Sdl/ScreenshotTour.h"
#include "Engine/Sdl/SdlAudio.h"
#include "Engine/Sdl/SdlContext.h"
#include "Engine/Sdl/SdlInput.h"
#include "Engine/Sdl/SdlLoop.h"
#include "Engine/Sdl/SdlRenderer.h"
#include "Engine/Sdl/SdlWindow.h"
#include "Engine/Sdl/SilentAudio.h"
#include "Engine/Ui/Button.h"
#include "Engine/Time/Time.h"
#include "Scripts/Layouts/Events.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Gaia/Gaia.h"

namespace pairly {
namespace {

namespace fs = std::filesystem;
namespace sdl = engine::sdl;

// The tour's view of the game: its popups, its start (agree, then wait for the first menu or
// the tutorial board), a full board to show on the match screen, and the boards of the other
// sizes a match deals.
struct BoardSize {
  std::string name;
  EnumsGame::GameType kind;
  int pairs;
};

// The free mode's largest board first (the match screen's own picture), then the tutorial and
// the sizes between, and the seasonal board full.
const std::vector<BoardSize>& BoardSizes() {
  using EnumsGame::GameType;
  static const std::vector<BoardSize> sizes{{"40-cards", GameType::FREE_MODE_GAME, 20},
                                            {"tutorial", GameType::TUTORIAL_GAME, 2},
                                            {"10-cards", GameType::FREE_MODE_GAME, 5},
                                            {"20-cards", GameType::FREE_MODE_GAME, 10},
                                            {"100-cards", GameType::EVENT_GAME_SEASONAL, 50}};
  return sizes;
}

void DealBoard(const BoardSize& size) {
  ActionPhaseManager& match = *ActionPhaseManager::Instance();
  match.gameType = size.kind;
  match.selectedMission.SetLevelPair(size.pairs);
  if (size.kind == EnumsGame::GameType::TUTORIAL_GAME) {
    match.TutorialStuff();
    return;
  }
  match.CreateCards(size.pairs);
  match.PairingCards(size.pairs);
}

// The tour plays offline, where no event runs: the events screens are shown with the shipped
// events configuration as first loading would have fetched it, on the tour's fixed day.
void RunShippedEvents(const std::string& eventsText) {
  EventsManager& events = *EventsManager::Instance();
  events.Init();
  events.dataPlayfab[vastion::GameSettings::PLAYFAB_EVENTS_DATA] = eventsText;
  events.PickEvents(engine::Time::LocalNow());
}

// The shipped catalog, as first loading would have fetched it: the reward choice offers what
// the catalog sells.
void LoadShippedCatalog(const std::string& catalogText) {
  const auto root = nlohmann::json::parse(catalogText, nullptr, false);
  if (!root.is_object() || !root.contains("Items")) return;
  StoreManager& store = *StoreManager::Instance();
  store.playfabCatalog = root["Items"].get<std::vector<platform::CatalogItem>>();
  store.ProcessCatalogData();
}

void NoEvents() {
  EventsManager::Instance()->Init();
  SaveManager::Instance()->playerData.SetSeasonalClaimable(0);
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The events screen with an event on each tab, the season's rewards, and a season that ended
// with its reward waiting; the home screen in the running season's dress.
std::vector<std::string> EventVariants(const std::string& screen) {
  if (screen == "Event") return {"gold-rush", "season", "season-rewards", "season-ended"};
  if (screen == "Home") return {"season"};
  if (screen == "RewardsClaim") return {"card-back-owned"};
  return {};
}

void PrepareEventVariant(const std::string& variant, const std::string& eventsText) {
  if (variant == "season-ended") {
    NoEvents();
    SaveManager& save = *SaveManager::Instance();
    save.playerData.SetEventSaved(vastion::Enums::EventsType::SEASONAL_EVENT_HALLOWEN);
    save.playerData.SetSeasonalClaimable(1);
    return;
  }
  RunShippedEvents(eventsText);
  if (variant == "card-back-owned") {
    StoreManager::Instance()->SearchItem(EnumsGame::BackCardImage::BC_EVENT_CHRISTMAS, EnumsGame::BackgroundAPImage::NO_DEFINED)
        ->SetIsOwned(true);
  }
}

void ShowEventVariant(engine::Engine& engine, const std::string& variant) {
  Events* screen = engine.world().FindComponent<Events>();
  if (screen == nullptr || variant.rfind("season", 0) != 0) return;
  screen->UpdateUI(EnumsGame::GameType::EVENT_GAME_SEASONAL);
  if (variant == "season-rewards") screen->OnPopupRewards();
}

engine::sdl::TourHooks GameTour(engine::Engine& engine, const std::string& eventsText, const std::string& catalogText) {
  using vastion::Gaia;
  sdl::TourHooks hooks;
  hooks.finishStart = [&engine] {
    engine::Element* agree = engine.world().Find("popupAgreement/btnAgree");
    auto* button = agree != nullptr ? agree->GetComponent<engine::Button>() : nullptr;
    if (button != nullptr) {
      agree->parent()->SetActive(true);
      button->Click();
    }
    for (int frame = 0; frame < 600 && engine.activeScene() == "FirstLoading"; ++frame) engine.RunFrame(1.0 / 60.0);
  };
  // Every screen after a board of another size finds the usual deal again (the loading
  // screen reads its kind).
  // The reward choice needs a running season; every other screen shows itself without events.
  hooks.beforeScreen = [eventsText, catalogText](const std::string& screen) {
    DealBoard(BoardSizes().front());
    NoEvents();
    if (screen == "RewardsClaim") {
      RunShippedEvents(eventsText);
      LoadShippedCatalog(catalogText);
    }
  };
  hooks.variants = [](const std::string& screen) {
    std::vector<std::string> names;
    if (screen != "APCampaign") return EventVariants(screen);
    for (const auto& size : BoardSizes()) names.push_back(size.name);
    names.erase(names.begin());  // the screen's own picture
    return names;
  };
  hooks.beforeVariant = [eventsText](const std::string& screen, const std::string& variant) {
    if (screen != "APCampaign") return PrepareEventVariant(variant, eventsText);
    for (const auto& size : BoardSizes()) {
      if (size.name == variant) DealBoard(size);
    }
  };
  hooks.onVariantShown = [&engine](const std::string& screen, const std::string& variant) {
    if (screen == "Event") ShowEventVariant(engine, variant);
  };
  hooks.popupKeys = [] {
    std::vector<std::string> keys;
    if (Gaia* gaia = Gaia::Instance()) {
      for (const auto& [key, popup] : gaia->mapPopup) {
        if (popup) keys.push_back(key);
      }
    }
    return keys;
  };
  hooks.openPopup = [](const std::string& key) {
    if (Gaia* gaia = Gaia::Instance()) gaia->OpenPopup(key);
  };
  hooks.closePopups = [] {
    Gaia* gaia = Gaia::Instance();
    if (gaia == nullptr) return;
    gaia->ClosePopup();
    gaia->ClosePopupError();
    for (const auto& [key, popup] : gaia->mapPopup) {
      if (popup) popup->element()->SetActive(false);
    }
  };
  return hooks;
}

}  // namespace

std::optional<int> PlayInWindow(GameOptions options, std::string& reason) {
  // Without a display server to talk to, SDL would only try its way down to an invisible window.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("SDL_VIDEODRIVER") == nullptr) {
    reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return std::nullopt;
  }
  auto context = sdl::SdlContext::Open(reason);
  if (!context) return std::nullopt;
  if (!context->visible()) {
    reason = "only the " + context->videoDriver() + " video driver is available";
    return std::nullopt;
  }
  auto window = sdl::SdlWindow::Open(sdl::WindowOptions{}, reason);
  if (!window) return std::nullopt;
  std::string soundProblem;
  options.virtualTime = false;
  options.makeAudio = [&soundProblem] { return sdl::SdlAudio::Open(soundProblem); };
  auto started = StartGame(options);
  if (!started.engine) {
    std::cerr << "pairly: " << started.error << '\n';
    return 1;
  }
  if (!soundProblem.empty()) std::cout << "pairly: no sound device (" << soundProblem << "); playing silently\n";
  engine::Engine& engine = *started.engine;
  window->SetIcon(engine::Resources::ImageFile("icon_large"));
  sdl::SdlRenderer renderer(window->renderer());
  engine.SetRenderer(&renderer);
  sdl::SdlInput input(engine, *window, renderer);
  sdl::SdlLoop loop(engine, *window, renderer, input);
  try {
    loop.Run();
  } catch (const std::exception& error) {
    std::cerr << "pairly: " << error.what() << '\n';
    return 2;
  }
  return 0;
}

int WriteScreenshots(GameOptions options, const std::string& folder) {
  // No display needed, and the same pixels on every machine.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string reason;
  auto context = sdl::SdlContext::Open(reason);
  sdl::WindowOptions look;
  look.software = true;
  auto window = context ? sdl::SdlWindow::Open(look, reason) : nullptr;
  if (!window) {
    std::cerr << "pairly: cannot draw offscreen: " << reason << '\n';
    return 1;
  }
  // A fresh device of its own, so the player's data is never touched.
  const fs::path device = fs::temp_directory_path() / ("pairly-screenshots-" + std::to_string(::getpid()));
  fs::remove_all(device);
  options.dataDir = device.string();
  options.offline = true;
  options.virtualTime = true;
  if (!options.seed) options.seed = 7;
  // A gold-rush day of the Christmas season, unless --now says otherwise: the same pictures
  // whatever the date.
  if (!options.now) options.now = ParseLocalDateTime("2026-12-12T10:00");
  const std::string eventsText =
      ReadText(fs::path(options.contentDir) / "title" / "titledata" / (vastion::GameSettings::PLAYFAB_EVENTS_DATA + ".json"));
  const std::string catalogText = ReadText(fs::path(options.contentDir) / "title" / "catalogs" / "MainCatalog.json");
  options.makeAudio = [] { return std::make_unique<sdl::SilentAudio>(); };
  int status = 0;
  {
    auto started = StartGame(options);
    if (!started.engine) {
      std::cerr << "pairly: " << started.error << '\n';
      return 1;
    }
    engine::Engine& engine = *started.engine;
    sdl::SdlRenderer renderer(window->renderer());
    engine.SetRenderer(&renderer);
    for (int frame = 0; frame < 2; ++frame) engine.RunFrame(1.0 / 60.0);
    sdl::ScreenshotTour tour(engine, renderer, window->renderer(), folder, GameTour(engine, eventsText, catalogText));
    const auto report = tour.Run();
    for (const auto& problem : report.problems) std::cout << "pairly: not taken: " << problem << '\n';
    std::cout << "pairly: " << report.written.size() << " pictures in " << folder << '\n';
    status = report.written.empty() ? 1 : 0;
    engine.SetRenderer(nullptr);
  }
  fs::remove_all(device);
  return status;
}

}  // namespace pairly
