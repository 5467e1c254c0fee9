#pragma once
// A player's game online, through the real screens, against the real service in this process:
// starts the game as `pairly --backend URL [--now NOW]` does on this test's private folder, plays
// terminal-driver commands, reads what the screens show and what the service holds.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Backend/BackendFixture.h"
#include "Engine/Headless/TerminalDriver.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Platform/Ads/AdNetworkSettings.h"
#include "Platform/GameServices/GameServicesAccount.h"
#include "Scripts/Base/Card.h"
#include "Scripts/GameApp.h"
#include "Scripts/Layouts/APCampaign.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Server/Admin/AdminCommands.h"
#include "Support/DriverCommands.h"
#include "Vastion/Platforms/PlatformsManager.h"

namespace e2e {

class OnlineGameTest : public backendtest::BackendFixture {
 protected:
  // `now`: the device clock's local date-time at start, as `--now` takes it; none: the real one.
  // `configure` may change the start options further (a second device's folder, …).
  void LaunchGame(const char* now = nullptr, const std::function<void(pairly::GameOptions&)>& configure = nullptr) {
    driver.reset();
    engine.reset();
    pairly::GameOptions options;
    options.dataDir = dataDir.string();
    options.contentDir = PAIRLY_CONTENT_DIR;
    options.seed = 1234;
    options.backendUrl = service->baseUrl();
    options.ads = ads;
    if (now != nullptr) {
      options.now = pairly::ParseLocalDateTime(now);
      ASSERT_TRUE(options.now) << now;
    }
    if (configure) configure(options);
    pairly::StartResult started = pairly::StartGame(options);
    ASSERT_TRUE(started.engine) << started.error;
    context = std::move(started.game);
    engine = std::move(started.engine);
    Frames(2);
    driver = std::make_unique<engine::TerminalDriver>(*engine, output);
    driver->popupOpen = pairly::PopupOpenCheck(*context);
  }
  void Play(const std::string& commands) { testsupport::PlayCommands(*driver, commands); }

  // The game on another device against the same service: a private folder of its own (so a
  // device identifier of its own), named `device`. `LaunchGame` starts this test's device again.
  // `gameServicesDir`: the game-services account that device signs in with, kept in that folder
  // (another device's `GameServicesFolder`, say, to share its account); none: the device's own.
  void LaunchOtherDevice(const std::string& device = "other-device", const char* now = nullptr,
                         const std::filesystem::path& gameServicesDir = {}) {
    const std::filesystem::path folder = dataDir.string() + "-" + device;
    std::filesystem::create_directories(folder);
    otherDevices.push_back(folder);
    LaunchGame(now, [folder, gameServicesDir](pairly::GameOptions& options) {
      options.dataDir = folder.string();
      options.gameServicesDir = gameServicesDir.string();
    });
  }
  // Where the device with the private folder `deviceDir` keeps its own game-services account.
  static std::filesystem::path GameServicesFolder(const std::filesystem::path& deviceDir) {
    return deviceDir / vastion::PlatformsManager::GAME_SERVICES_FOLDER;
  }
  // The achievements' steps the service's game-services identity holds for the account kept
  // in `accountDir`, read with the account's own sign-in.
  std::map<std::string, std::int64_t> GameServicesSteps(const std::filesystem::path& accountDir) {
    std::string problem;
    const auto account = platform::GameServicesAccount::Load(accountDir, problem);
    EXPECT_TRUE(account) << problem;
    if (!account) return {};
    server::HttpClient raw = Raw();
    auto signIn =
        raw.Post("/v1/game-services/sign-in", {{"AccountId", account->accountId}, {"AccountSecret", account->secret}});
    EXPECT_TRUE(signIn.ok());
    if (!signIn.ok()) return {};
    auto list = raw.Post("/v1/game-services/achievements/list", nlohmann::json::object(),
                         signIn->Json()["Token"].get<std::string>());
    EXPECT_TRUE(list.ok());
    if (!list.ok()) return {};
    std::map<std::string, std::int64_t> steps;
    const nlohmann::json held = list->Json();
    for (const auto& entry : held["Achievements"]) steps[entry["AchievementId"]] = entry["CurrentSteps"];
    return steps;
  }
  void TearDown() override {
    BackendFixture::TearDown();
    for (const auto& folder : otherDevices) std::filesystem::remove_all(folder);
  }

  // A new player agrees, wins the four-card tutorial (its deal is fixed) and comes home.
  void FirstStart(const char* now = nullptr) {
    LaunchGame(now);
    PlayFirstStart();
  }
  // The same on a game just launched (another device's).
  void PlayFirstStart() {
    Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign\ntap popupTutorial/btnPlay");
    Play("tap cards[0]\ntap cards[3]\nadvance 0.5\ntap cards[1]\ntap cards[2]");
    Play("wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Home");
    playerId = context->pandora().authenticationPandora->PlayerId();
  }
  // The game started again on the same folder, at home.
  void Restart(const char* now = nullptr) {
    LaunchGame(now);
    Play("wait-screen Home");
  }

  // Turns every pair of the board in play, waiting out the turn-back after each; stops when the
  // result shows (a season's target can end a board early).
  void FindAllPairs() {
    pairly::APCampaign& board = *engine->world().FindComponent<pairly::APCampaign>();
    const bool seasonal =
        context->actionPhase().gameType == pairly::EnumsGame::GameType::EVENT_GAME_SEASONAL;
    std::vector<pairly::Card*>& slots = seasonal ? board.cardsSeasonalEvt : board.cards;
    const std::string field = seasonal ? "cardsSeasonalEvt" : "cards";
    const int dealt = static_cast<int>(context->actionPhase().GetCardsObject().size());
    std::vector<bool> done(slots.size());
    for (int i = 0; i < dealt; ++i) {
      if (done[static_cast<std::size_t>(i)]) continue;
      const int partner = std::stoi(slots[static_cast<std::size_t>(i)]->pairNameCard.substr(4));
      done[static_cast<std::size_t>(i)] = done[static_cast<std::size_t>(partner)] = true;
      Play("tap " + field + "[" + std::to_string(i) + "]\ntap " + field + "[" + std::to_string(partner) + "]");
      if (IsPopupOpen("POPUP_RESULT")) break;
      Advance(0.5);
    }
  }
  // Plays the board shown to its win and closes the result.
  void WinMatch() {
    Play("wait-screen APCampaign");
    FindAllPairs();
    Play("wait-popup POPUP_RESULT\ntap btnOKWin");
  }

  // The service's items and balances, read as the game reads them.
  std::optional<platform::GetInventoryResult> ServiceInventory() {
    vastion::Pandora& service = context->pandora();
    const auto read = service.playerPandora->GetPlayerInventories();
    EXPECT_TRUE(FramesUntil([&service] { return service.m_status == 0; }));
    return read.reply();
  }
  // The service's balance, read as the game reads it.
  std::int32_t ServiceBalance(const std::string& code) {
    const auto inventory = ServiceInventory();
    if (!inventory) return -1;
    const auto found = inventory->VirtualCurrency.find(code);
    return found == inventory->VirtualCurrency.end() ? 0 : found->second;
  }
  bool ServiceOwns(const std::string& itemId) {
    const auto inventory = ServiceInventory();
    if (!inventory) return false;
    for (const auto& item : inventory->Inventory) {
      if (item.ItemId == itemId) return true;
    }
    return false;
  }
  // What an operator does with `pairly-server admin grant`/`charge`. The service's clock stands
  // still in these tests, so no energy comes back meanwhile.
  void ChangeBalance(const std::string& code, std::int64_t delta) {
    server::ServerConfig config;
    config.dataDir = serverDir;
    config.clock = clock;
    auto admin = server::AdminCommands::Open(config, false);
    ASSERT_TRUE(admin.ok()) << admin.error().message;
    auto changed = admin.value()->ChangeBalance(playerId, code, delta, "set up by the test");
    ASSERT_TRUE(changed.ok()) << changed.error().message;
  }

  // The service's clock at the wall time `now` (as `--now` takes it), read as UTC: the game's
  // server time, and with it the day of its daily rewards, shows that day and hour.
  void SetServiceClock(const char* now) {
    const auto wall = pairly::ParseLocalDateTime(now);
    ASSERT_TRUE(wall) << now;
    const engine::DateTime utc = engine::DateTime::FromCivil(wall->Year(), wall->Month(), wall->Day(), wall->Hour(),
                                                             wall->Minute(), 0, 0, engine::DateTimeKind::Utc);
    clock->SetMs((utc.Ticks() - engine::DateTime::UnixEpochTicks) / 10'000);
  }
  // The device and the service on the same day and hour, as on a phone whose clock is right.
  void FirstStartOn(const char* now) {
    SetServiceClock(now);
    FirstStart(now);
  }
  void RestartOn(const char* now) {
    SetServiceClock(now);
    Restart(now);
  }

  engine::Element* Find(const std::string& path) const { return engine->world().Find(path); }
  bool Visible(const std::string& path) const {
    engine::Element* element = Find(path);
    return element != nullptr && element->activeInHierarchy();
  }
  std::string Text(const std::string& path) const {
    engine::Element* element = Find(path);
    auto* text = element != nullptr ? element->GetComponentInChildren<engine::Text>() : nullptr;
    return text != nullptr ? text->text : "<no text at " + path + ">";
  }
  std::string Picture(const std::string& path) const {
    engine::Element* element = Find(path);
    auto* image = element != nullptr ? element->GetComponent<engine::Image>() : nullptr;
    return image != nullptr ? image->path : "<no image at " + path + ">";
  }

  std::ostringstream output;
  std::unique_ptr<engine::TerminalDriver> driver;
  std::string playerId;  // set by FirstStart
  std::vector<std::filesystem::path> otherDevices;
  // How the ad network answers the games this test launches. No advert comes unless a test
  // asks for one (`ads.fill = 1`): the interstitial before a campaign match would otherwise
  // stand between every path and its match.
  platform::ads::AdNetworkSettings ads{.fill = 0};
};

}  // namespace e2e
