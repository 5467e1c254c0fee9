#include "SdlFrontEnd.h"

#include <unistd.h>

#include <chrono>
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
#include "EmbeddedBackend.h"
#include "Engine/Time/Time.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Layouts/APCampaign.h"
#include "Scripts/Layouts/Events.h"
#include "Scripts/Layouts/Shop.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/CampaignBestTimes.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Utils/TimeHelper.h"

namespace pairly {
namespace {

namespace fs = std::filesystem;
namespace sdl = engine::sdl;
using EnumsGame::GameType;
using vastion::Gaia;

// The result popup is taken once for each way a match ends: "POPUP_RESULT-" and one of these.
struct ResultShot {
  const char* name;
  GameType type;
  bool won;
  int reward;
  MatchStats stats;
};
constexpr ResultShot ResultShots[] = {
    {"TUTORIAL", GameType::TUTORIAL_GAME, true, 200, {2, 2, 3, 14}},
    {"CAMPAIGN_WIN", GameType::CAMPAIGN_GAME, true, 60, {6, 6, 11, 52}},
    {"CAMPAIGN_LOSE", GameType::CAMPAIGN_GAME, false, 0, {4, 6, 13, 90}},
    {"FREE_MODE", GameType::FREE_MODE_GAME, true, 0, {20, 20, 37, 161}},
    {"EVENT_TLE", GameType::EVENT_GAME_TLE, true, 150, {10, 10, 16, 75}},
    {"EVENT_SEASONAL", GameType::EVENT_GAME_SEASONAL, true, 70, {50, 50, 88, 221}},
};
const std::string ResultKey(GameVariables::POPUP_RESULT);

// Shows the result of `shot` on the board's popup, as the board does when its match ends.
void OpenResult(const ResultShot& shot) {
  Gaia* gaia = Gaia::Instance();
  auto found = gaia->mapPopup.find(ResultKey);
  auto* popup = found != gaia->mapPopup.end() ? dynamic_cast<PopupResult*>(found->second.get()) : nullptr;
  if (popup == nullptr) return;
  ActionPhaseManager::Instance()->rewards = shot.reward;
  if (shot.won) {
    popup->ShowWin(shot.type, shot.stats);
  } else {
    popup->ShowLose(shot.stats);
  }
  gaia->OpenPopup(ResultKey);
}

// Presses the button at `path` of the screen shown; false when there is none.
bool PressButton(engine::Engine& engine, const std::string& path) {
  engine::Element* element = engine.world().Find(path);
  auto* button = element != nullptr ? element->GetComponent<engine::Button>() : nullptr;
  if (button == nullptr) return false;
  button->Click();
  return true;
}

// The first missions won, each well within its limit and a little slower than the last, so
// that the campaign screen shows its marks and best times.
void WinFirstMissions(int count) {
  SaveManager& save = *SaveManager::Instance();
  std::vector<Mission> missions = save.playerData.DataMissionPlayer();
  CampaignBestTimes best;
  for (std::size_t i = 0; i < missions.size() && i <= static_cast<std::size_t>(count); ++i) {
    missions[i].SetIsLocked(false);
    if (i == static_cast<std::size_t>(count)) continue;
    const int limit = vastion::TimeHelper::TimeConvertToInt(missions[i].TimeComplete());
    best.Offer(missions[i], limit * (11 + 2 * static_cast<int>(i)) / 20);
  }
  save.playerData.SetDataMissionPlayer(missions);
  MissionManager::Instance()->UpdateDataMissionUI();
  best.Save();
}

// The tour's view of the game: its popups, its start (agree, then wait for the first menu or
// the tutorial board), a full board to show on the match screen, and the boards of the other
// sizes a match deals.
// What the picture of a board shows after the deal: nothing turned, a wrong pair face up, or a
// pair just found.
enum class Turned { Nothing, WrongPair, FoundPair, EveryCard };

struct BoardSize {
  std::string name;
  EnumsGame::GameType kind;
  int pairs;
  Turned turned = Turned::Nothing;
  bool distinctFaces = false;  // dealt from the colour-blind-safe faces
};

// The free mode's largest board first (the match screen's own picture), then the tutorial and
// the sizes between, and the seasonal board full.
const std::vector<BoardSize>& BoardSizes() {
  using EnumsGame::GameType;
  static const std::vector<BoardSize> sizes{{"40-cards", GameType::FREE_MODE_GAME, 20},
                                            {"tutorial", GameType::TUTORIAL_GAME, 2},
                                            {"10-cards", GameType::FREE_MODE_GAME, 5},
                                            {"20-cards", GameType::FREE_MODE_GAME, 10},
                                            {"100-cards", GameType::EVENT_GAME_SEASONAL, 50},
                                            {"wrong-pair", GameType::FREE_MODE_GAME, 10, Turned::WrongPair},
                                            {"found-pair", GameType::FREE_MODE_GAME, 10, Turned::FoundPair},
                                            {"colour-blind-faces", GameType::FREE_MODE_GAME, 20, Turned::EveryCard, true}};
  return sizes;
}

void DealBoard(const BoardSize& size) {
  ActionPhaseManager& match = *ActionPhaseManager::Instance();
  match.gameType = size.kind;
  match.selectedMission.SetLevelPair(size.pairs);
  // The deal picks the faces by the saved choice; for this board only, the tour makes it.
  vastion::DataSettings& settings = vastion::Hestia::Instance()->dataSettings;
  const bool chosen = settings.ColourBlindFaces();
  if (size.distinctFaces) settings.SetColourBlindFaces(true);
  if (size.kind == EnumsGame::GameType::TUTORIAL_GAME) {
    match.TutorialStuff();
  } else {
    match.CreateCards(size.pairs);
    match.PairingCards(size.pairs);
  }
  settings.SetColourBlindFaces(chosen);
}

void TapSlot(const engine::Engine& engine, std::size_t slot) {
  const engine::Element* card = engine.world().Find("panelCards/cards[" + std::to_string(slot) + "]");
  auto* button = card != nullptr ? card->GetComponent<engine::Button>() : nullptr;
  if (button != nullptr) button->Click();
}

// Turns two cards of the board as a player would — the first and its partner, or the first
// and one that is not — and lets the turn finish while the cue still shows.
void TurnPair(engine::Engine& engine, Turned turned) {
  if (turned == Turned::EveryCard) {
    // Every face at once: the four sets side by side.
    if (auto* board = engine.world().FindComponent<APCampaign>()) {
      for (Card* slot : board->cards) slot->ChangeSide(true);
    }
    for (int frame = 0; frame < 9; ++frame) engine.RunFrame(1.0 / 60.0);
    return;
  }
  const auto& dealt = ActionPhaseManager::Instance()->GetCardsObject();
  if (dealt.size() < 4) return;
  std::size_t other = 1;
  for (std::size_t i = 1; i < dealt.size(); ++i) {
    const bool partner = dealt[i].nameCard == dealt[0].pairNameCard;
    if (partner == (turned == Turned::FoundPair)) {
      other = i;
      break;
    }
  }
  TapSlot(engine, 0);
  TapSlot(engine, other);
  for (int frame = 0; frame < 9; ++frame) engine.RunFrame(1.0 / 60.0);
}

// Each screen is shown without events unless its picture is of one: then with the shipped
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

// The shop opens on its gold tab (the screen's own picture); the other two tabs as variants.
const std::vector<std::string>& ShopTabs() {
  static const std::vector<std::string> tabs{"free", "energy"};
  return tabs;
}

void ShowShopTab(engine::Engine& engine, const std::string& variant) {
  if (Shop* shop = engine.world().FindComponent<Shop>()) shop->UpdateUIShop(variant == "free" ? 0 : 2);
}

// The shop's not-enough-gold popup as a player meets it: the smallest pack pressed with 150 gold.
bool OpenShopShortfall(engine::Engine& engine) {
  Shop* shop = engine.world().FindComponent<Shop>();
  if (shop == nullptr) return false;
  StoreManager& store = *StoreManager::Instance();
  const std::int32_t gold = store.playerGolds;
  store.playerGolds = 150;
  if (shop->txtGold != nullptr) shop->txtGold->text = "150";
  shop->UpdateUIShop(2);
  engine.RunFrame(1.0 / 60.0);
  const bool pressed = PressButton(engine, "ENERGY_PACK_SMALL/btnBuy");
  store.playerGolds = gold;
  return pressed;
}

engine::sdl::TourHooks GameTour(engine::Engine& engine, const std::string& eventsText, const std::string& catalogText) {
  sdl::TourHooks hooks;
  hooks.finishStart = [&engine] {
    engine::Element* agree = engine.world().Find("popupAgreement/btnAgree");
    auto* button = agree != nullptr ? agree->GetComponent<engine::Button>() : nullptr;
    if (button != nullptr) {
      agree->parent()->SetActive(true);
      button->Click();
    }
    // Online, first loading waits for the service's answers, which come in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (engine.activeScene() == "FirstLoading" && std::chrono::steady_clock::now() < deadline) {
      engine.RunFrame(1.0 / 60.0);
      SDL_Delay(1);
    }
  };
  // Every screen after a board of another size finds the usual deal again (the loading
  // screen reads its kind).
  // The reward choice needs a running season; every other screen shows itself without events.
  hooks.beforeScreen = [eventsText, catalogText](const std::string& screen) {
    if (screen == "Campaign") WinFirstMissions(4);
    DealBoard(BoardSizes().front());
    NoEvents();
    if (screen == "RewardsClaim") {
      RunShippedEvents(eventsText);
      LoadShippedCatalog(catalogText);
    }
  };
  hooks.variants = [](const std::string& screen) {
    std::vector<std::string> names;
    if (screen == "Shop") return ShopTabs();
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
  hooks.playVariant = [&engine](const std::string&, const std::string& variant) {
    for (const auto& size : BoardSizes()) {
      if (size.name == variant && size.turned != Turned::Nothing) TurnPair(engine, size.turned);
    }
  };
  hooks.onVariantShown = [&engine](const std::string& screen, const std::string& variant) {
    if (screen == "Event") ShowEventVariant(engine, variant);
    if (screen == "Shop") ShowShopTab(engine, variant);
  };
  hooks.popupKeys = [] {
    std::vector<std::string> keys;
    if (Gaia* gaia = Gaia::Instance()) {
      for (const auto& [key, popup] : gaia->mapPopup) {
        if (!popup) continue;
        if (key != ResultKey) {
          keys.push_back(key);
          continue;
        }
        for (const ResultShot& shot : ResultShots) keys.push_back(key + "-" + shot.name);
      }
    }
    return keys;
  };
  hooks.openPopup = [&engine](const std::string& key) {
    for (const ResultShot& shot : ResultShots) {
      if (key == ResultKey + "-" + shot.name) return OpenResult(shot);
    }
    // The start popup shows the mission it is opened for: opened as a player opens it, on a
    // won mission so that its best time shows too.
    if (key == GameVariables::POPUP_START_MISSION && PressButton(engine, "UIlevel4")) return;
    if (key == GameVariables::POPUP_NEC && OpenShopShortfall(engine)) return;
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
  sdl::SdlLoop loop(engine, renderer, input);
  try {
    loop.Run();
  } catch (const std::exception& error) {
    std::cerr << "pairly: " << error.what() << '\n';
    return 2;
  }
  return 0;
}

namespace {

// Runs the game on `options` and takes its pictures into `folder`; the number written.
int TakePictures(GameOptions options, const std::string& folder, sdl::SdlWindow& window, const std::string& eventsText,
                 const std::string& catalogText) {
  // Online with a service of its own, so that the pictures show what only a signed-in player
  // sees (the balance bar, the unlocked menu); offline when that service cannot start. It
  // stops after the game's last request, before its folder goes.
  EmbeddedBackend embedded;
  options.backendUrl = embedded.Start(options.dataDir, options.contentDir);
  options.offline = options.backendUrl.empty();
  auto started = StartGame(options);
  if (!started.engine) {
    std::cerr << "pairly: " << started.error << '\n';
    return 0;
  }
  engine::Engine& engine = *started.engine;
  sdl::SdlRenderer renderer(window.renderer());
  engine.SetRenderer(&renderer);
  for (int frame = 0; frame < 2; ++frame) engine.RunFrame(1.0 / 60.0);
  sdl::ScreenshotTour tour(engine, renderer, window.renderer(), folder, GameTour(engine, eventsText, catalogText));
  const auto report = tour.Run();
  for (const auto& problem : report.problems) std::cout << "pairly: not taken: " << problem << '\n';
  std::cout << "pairly: " << report.written.size() << " pictures in " << folder << '\n';
  engine.SetRenderer(nullptr);
  return static_cast<int>(report.written.size());
}

}  // namespace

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
  options.virtualTime = true;
  if (!options.seed) options.seed = 7;
  // A gold-rush day of the Christmas season, unless --now says otherwise: the same pictures
  // whatever the date.
  if (!options.now) options.now = ParseLocalDateTime("2026-12-12T10:00");
  const std::string eventsText =
      ReadText(fs::path(options.contentDir) / "title" / "titledata" / (vastion::GameSettings::PLAYFAB_EVENTS_DATA + ".json"));
  const std::string catalogText = ReadText(fs::path(options.contentDir) / "title" / "catalogs" / "MainCatalog.json");
  options.makeAudio = [] { return std::make_unique<sdl::SilentAudio>(); };
  const int written = TakePictures(options, folder, *window, eventsText, catalogText);
  fs::remove_all(device);
  return written == 0 ? 1 : 0;
}

}  // namespace pairly
