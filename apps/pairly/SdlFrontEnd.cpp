#include "SdlFrontEnd.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/App/UrlOpener.h"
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
#include "Platform/Ads/AdNetwork.h"
#include "Engine/Time/Time.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Layouts/APCampaign.h"
#include "Scripts/Layouts/ChangeAPSettings.h"
#include "Scripts/Layouts/Events.h"
#include "Scripts/Layouts/Loading.h"
#include "Scripts/SharedData.h"
#include "Scripts/Layouts/Shop.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/CampaignBestTimes.h"
#include "Scripts/Managers/DailyChallengeManager.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/SharedData.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Artemis/Artemis.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Platforms/PlatformsManager.h"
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
    {"DAILY_CHALLENGE", GameType::DAILY_CHALLENGE_GAME, true, 0, {12, 12, 17, 41}},
};
const std::string ResultKey(GameVariables::POPUP_RESULT);

// Shows the result of `shot` on the board's popup, as the board does when its match ends.
void OpenResult(const GameContext& game, const ResultShot& shot) {
  Gaia* gaia = &game.gaia();
  auto found = gaia->mapPopup.find(ResultKey);
  auto* popup = found != gaia->mapPopup.end() ? dynamic_cast<PopupResult*>(found->second.get()) : nullptr;
  if (popup == nullptr) return;
  // The match the result ends, as the board leaves it: what the result offers next depends on it
  // (a campaign win on mission 1 offers mission 2).
  ActionPhaseManager& match = game.actionPhase();
  match.rewards = shot.reward;
  match.gameType = shot.type;
  match.resultMatchCampaign = shot.won ? EnumsGame::ResultMatch::WIN : EnumsGame::ResultMatch::LOSE;
  const auto& missions = game.save().playerData.DataMissionPlayer();
  if (!missions.empty()) match.selectedMission = missions.front();
  if (shot.won) {
    popup->ShowWin(shot.type, shot.stats);
    if (shot.type == GameType::DAILY_CHALLENGE_GAME) {
      // The service's answer as it comes back for a try that beat the player's best of the day.
      platform::SubmitDailyChallengeResult answer;
      answer.Improved = true;
      answer.Position = 2;
      popup->ShowDailyOutcome(game.dailyChallenge().OutcomeLine(answer));
    }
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
void WinFirstMissions(const GameContext& game, int count) {
  SaveManager& save = game.save();
  std::vector<Mission> missions = save.playerData.DataMissionPlayer();
  CampaignBestTimes best;
  for (std::size_t i = 0; i < missions.size() && i <= static_cast<std::size_t>(count); ++i) {
    missions[i].SetIsLocked(false);
    if (i == static_cast<std::size_t>(count)) continue;
    const int limit = vastion::TimeHelper::TimeConvertToInt(missions[i].TimeComplete());
    best.Offer(missions[i], limit * (11 + 2 * static_cast<int>(i)) / 20);
  }
  save.playerData.SetDataMissionPlayer(missions);
  game.missions().UpdateDataMissionUI();
  best.Save(game.hestia());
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

void DealBoard(const GameContext& game, const BoardSize& size) {
  ActionPhaseManager& match = game.actionPhase();
  match.gameType = size.kind;
  match.selectedMission.SetLevelPair(size.pairs);
  // The deal picks the faces by the saved choice; for this board only, the tour makes it.
  vastion::DataSettings& settings = game.hestia().dataSettings;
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
void TurnPair(const GameContext& game, engine::Engine& engine, Turned turned) {
  if (turned == Turned::EveryCard) {
    // Every face at once: the four sets side by side.
    if (auto* board = engine.world().FindComponent<APCampaign>()) {
      for (Card* slot : board->cards) slot->ChangeSide(true);
    }
    for (int frame = 0; frame < 9; ++frame) engine.RunFrame(1.0 / 60.0);
    return;
  }
  const auto& dealt = game.actionPhase().GetCardsObject();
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
void RunShippedEvents(const GameContext& game, const std::string& eventsText) {
  EventsManager& events = game.events();
  events.Init();
  events.dataPlayfab[vastion::GameSettings::PLAYFAB_EVENTS_DATA] = eventsText;
  events.PickEvents(engine::Time::LocalNow());
}

// The shipped catalog, as first loading would have fetched it: the reward choice offers what
// the catalog sells.
void LoadShippedCatalog(const GameContext& game, const std::string& catalogText) {
  const auto root = nlohmann::json::parse(catalogText, nullptr, false);
  if (!root.is_object() || !root.contains("Items")) return;
  StoreManager& store = game.store();
  store.playfabCatalog = root["Items"].get<std::vector<platform::CatalogItem>>();
  store.ProcessCatalogData();
}

void NoEvents(const GameContext& game) {
  game.events().Init();
  game.save().playerData.SetSeasonalClaimable(0);
}

// The daily rewards part-way through the month: every day before today claimed but one, so
// that the grid shows claimed, missed, today's and later days, and the first streak is open.
void ClaimEarlierDays(const GameContext& game) {
  vastion::Artemis& artemis = game.artemis();
  if (!artemis.dailyRewards || !artemis.dailyRewards->dailyRewardsData) return;
  const int today = game.gaia().serverTime.Day();
  for (vastion::DayJson& day : artemis.dailyRewards->dailyRewardsData->Days) day.WasClaimed = day.Day < today && day.Day != today - 4;
}

// The achievements at several stages: a tier waiting, one claimed with the next waiting, all
// three claimed, and some not begun.
void ProgressAchievements(const GameContext& game) {
  SaveManager& save = game.save();
  std::vector<Achieve> list = save.playerData.DataAchievements();
  const struct {
    std::size_t row;
    int counter, t1, t2, t3;
  } stages[] = {{0, 2500, 1, 0, 0}, {1, 12, 2, 1, 0}, {2, 40, 2, 2, 2}, {4, 400, 0, 0, 0}};
  for (const auto& stage : stages) {
    if (stage.row >= list.size()) continue;
    list[stage.row].SetCurrentMilestone(stage.counter);
    list[stage.row].SetIsTarget1Complete(stage.t1);
    list[stage.row].SetIsTarget2Complete(stage.t2);
    list[stage.row].SetIsTarget3Complete(stage.t3);
  }
  save.playerData.SetDataAchievements(list);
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

void PrepareEventVariant(const GameContext& game, const std::string& variant, const std::string& eventsText) {
  if (variant == "season-ended") {
    NoEvents(game);
    SaveManager& save = game.save();
    save.playerData.SetEventSaved(vastion::Enums::EventsType::SEASONAL_EVENT_HALLOWEN);
    save.playerData.SetSeasonalClaimable(1);
    return;
  }
  RunShippedEvents(game, eventsText);
  if (variant == "card-back-owned") {
    game.store().SearchItem(EnumsGame::BackCardImage::BC_EVENT_CHRISTMAS, EnumsGame::BackgroundAPImage::NO_DEFINED)
        ->SetIsOwned(true);
  }
}

void ShowEventVariant(engine::Engine& engine, const std::string& variant) {
  Events* screen = engine.world().FindComponent<Events>();
  if (screen == nullptr || variant.rfind("season", 0) != 0) return;
  screen->UpdateUI(EnumsGame::GameType::EVENT_GAME_SEASONAL);
  if (variant == "season-rewards") screen->OnPopupRewards();
}

// The cosmetics store's pictures: the card backs under each filter, and the backgrounds. A
// regular card back and background are owned besides the new player's defaults, so that every
// filter has something to show (the event items stay the reward choice's).
struct StoreShot {
  const char* name;
  EnumsGame::StoreViewType view;
  EnumsGame::StoreItemType type;
};
constexpr StoreShot StoreShots[] = {
    {"owned", EnumsGame::StoreViewType::VIEW_OWNED, EnumsGame::StoreItemType::BACK_CARD_ITEM},
    {"not-owned", EnumsGame::StoreViewType::VIEW_NOT_OWNED, EnumsGame::StoreItemType::BACK_CARD_ITEM},
    {"from-event", EnumsGame::StoreViewType::VIEW_FROM_EVENT, EnumsGame::StoreItemType::BACK_CARD_ITEM},
    {"regular", EnumsGame::StoreViewType::VIEW_REGULAR, EnumsGame::StoreItemType::BACK_CARD_ITEM},
    {"backgrounds", EnumsGame::StoreViewType::VIEW_ALL, EnumsGame::StoreItemType::BACKGROUND_ITEM},
};

std::vector<std::string> StoreVariants() {
  std::vector<std::string> names;
  for (const StoreShot& shot : StoreShots) names.emplace_back(shot.name);
  return names;
}

void PrepareStore(const GameContext& game, const std::string& catalogText, EnumsGame::StoreItemType type) {
  StoreManager& store = game.store();
  if (store.storeItems.empty()) LoadShippedCatalog(game, catalogText);
  store.SearchItem(EnumsGame::BackCardImage::BC_BLUE, EnumsGame::BackgroundAPImage::NO_DEFINED)->SetIsOwned(true);
  store.SearchItem(EnumsGame::BackCardImage::NO_DEFINED, EnumsGame::BackgroundAPImage::BG_GRASS)->SetIsOwned(true);
  store.ProccessPlayerOwnedItem();
  game.shared().storeType = type;
}

void PrepareStoreVariant(const GameContext& game, const std::string& variant, const std::string& catalogText) {
  for (const StoreShot& shot : StoreShots) {
    if (shot.name == variant) PrepareStore(game, catalogText, shot.type);
  }
}

void ShowStoreVariant(engine::Engine& engine, const std::string& variant) {
  auto* screen = engine.world().FindComponent<ChangeAPSettings>();
  if (screen == nullptr) return;
  for (const StoreShot& shot : StoreShots) {
    if (shot.name == variant) screen->OnFilterUpdate(shot.view);
  }
}

// The loading screen with an account operation that failed: a game-services sign-in, whose
// platform has not answered yet while the picture is taken, is shown as the time-out shows it.
constexpr const char* AccountFailure = "account-failure";

void PrepareAccountFailure(const GameContext& game) {
  game.shared().loadingType = EnumsGame::LoadingType::LOADING_LOGIN_ACCOUNT;
  game.hestia().dataCredential.SetLoginMethod(vastion::Enums::LoginMethod::GOOGLE_PLAY_GAME);
}

void ShowAccountFailure(engine::Engine& engine) {
  if (auto* loading = engine.world().FindComponent<Loading>()) {
    loading->ShowAccountFailure(false, "ACCOUNT_GAME_SERVICES_NO_ANSWER", "");
  }
}

bool OfferAGameServicesLink(const GameContext& game, engine::Engine& engine) {
  auto* loading = engine.world().FindComponent<Loading>();
  if (loading == nullptr || loading->popupAccountSwitch == nullptr) return false;
  const vastion::Hermes& hermes = game.hermes();
  loading->popupAccountSwitch->Ask(hermes.GetString("ACCOUNT_NO_GOOGLE_ACCOUNT"),
                                   hermes.GetString("SETTINGS_BTN_LINK_GOOGLE"), nullptr);
  return true;
}

// The adverts' pictures: a banner on the board, an interstitial over the campaign screen, a
// rewarded video three seconds in. Every other picture is taken with no advert (the network
// finds none), and an advert still up from the last picture goes first.
const char* AdvertVariant(const std::string& screen) {
  if (screen == "APCampaign") return "banner";
  if (screen == "Campaign") return "interstitial";
  if (screen == "Home") return "rewarded-video";
  return nullptr;
}

bool IsAdvertVariant(const std::string& screen, const std::string& variant) {
  const char* advert = AdvertVariant(screen);
  return advert != nullptr && variant == advert;
}

void NoAdverts(const GameContext& game) {
  platform::ads::AdNetwork& network = platform::ads::AdNetwork::Current();
  network.settings.fill = 0;
  if (platform::ads::FullScreenAd* shown = network.showing()) shown->Close();
  game.ads().CloseBannerAds();
}

void RunFramesFor(engine::Engine& engine, double seconds) {
  for (double passed = 0; passed < seconds; passed += 1.0 / 60.0) engine.RunFrame(1.0 / 60.0);
}

void ShowAdvert(const GameContext& game, engine::Engine& engine, const std::string& variant) {
  vastion::AdsManager& ads = game.ads();
  ads.SetCallbackAfterWatch(nullptr);
  if (variant == "interstitial") {
    ads.LoadInterstitialAds();
    RunFramesFor(engine, 0.1);
    ads.ShowInterstitialAds();
  } else if (variant == "rewarded-video") {
    ads.LoadRewardedAds();
    RunFramesFor(engine, 0.1);
    ads.PlayRewardedAds();
    RunFramesFor(engine, 3.05);
  }
}

// The game-services achievements overview, drawn over Home for an account with some progress.
const std::string GameServicesVariant = "game-services-achievements";

void ShowGameServicesAchievements(const GameContext& game, engine::Engine& engine) {
  auto& android = *game.platforms().androidPlatform;
  auto runUntil = [&engine](const std::function<bool()>& done) {
    // The service answers in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine.RunFrame(1.0 / 60.0);
      SDL_Delay(1);
    }
  };
  android.InitGooglePlayGame();
  runUntil([&android] { return android.playGameSignInEnded; });
  for (const auto& [id, steps] : {std::pair{"PAIRLY-ACH1-TIER-1", 1}, std::pair{"PAIRLY-ACH2-TIER-1", 7},
                                  std::pair{"PAIRLY-ACH2-TIER-2", 7}, std::pair{"PAIRLY-ACH4-TIER-1", 1},
                                  std::pair{"PAIRLY-ACH5-TIER-1", 1}, std::pair{"PAIRLY-ACH6-TIER-1", 1}}) {
    android.AchievementsIncrementValue(id, steps);
  }
  android.ShowAchievementsUI();
  runUntil([&engine] { return engine.world().Find("rowAchievement[17]") != nullptr; });
  engine.RunFrame(1.0 / 60.0);
}

// The shop opens on its gold tab (the screen's own picture); the other two tabs as variants.
const std::vector<std::string>& ShopTabs() {
  static const std::vector<std::string> tabs{"free", "energy"};
  return tabs;
}

void ShowShopTab(const GameContext& game, engine::Engine& engine, const std::string& variant) {
  Shop* shop = engine.world().FindComponent<Shop>();
  if (shop == nullptr) return;
  if (variant == "free") {
    // A video loaded, as the home screen loads one: the tab offers it.
    platform::ads::AdNetwork::Current().settings.fill = 1;
    game.ads().LoadRewardedAds();
    RunFramesFor(engine, 0.1);
  }
  shop->UpdateUIShop(variant == "free" ? 0 : 2);
}

// A link the device could not open, as a player without a browser meets it: the support
// screen's privacy policy, and the rating popup's store.
const std::string LinkNotOpenedVariant = "link-not-opened";

void PressWithoutBrowser(engine::Engine& engine, const std::string& button) {
  engine.SetUrlOpener(std::make_unique<engine::HeadlessUrlOpener>(false));
  PressButton(engine, button);
  RunFramesFor(engine, 0.05);
  engine.SetUrlOpener(std::make_unique<engine::HeadlessUrlOpener>());
}

void ShowLinkNotOpened(const GameContext& game, engine::Engine& engine, const std::string& screen) {
  if (screen == "Support") return PressWithoutBrowser(engine, "btnPP");
  if (Gaia* gaia = &game.gaia()) gaia->OpenPopup(std::string(GameVariables::POPUP_RATE));
  RunFramesFor(engine, 0.05);
  PressWithoutBrowser(engine, "popupRate/btnRate");
}

// The shop's not-enough-gold popup as a player meets it: the smallest pack pressed with 150 gold.
bool OpenShopShortfall(const GameContext& game, engine::Engine& engine) {
  Shop* shop = engine.world().FindComponent<Shop>();
  if (shop == nullptr) return false;
  StoreManager& store = game.store();
  const std::int32_t gold = store.playerGolds;
  store.playerGolds = 150;
  if (shop->txtGold != nullptr) shop->txtGold->text = "150";
  shop->UpdateUIShop(2);
  engine.RunFrame(1.0 / 60.0);
  const bool pressed = PressButton(engine, "ENERGY_PACK_SMALL/btnBuy");
  store.playerGolds = gold;
  return pressed;
}

// The question before spending as a player meets it: a pack of the energy tab, bought with the
// gold the player has, or a card back, pressed with gold enough for it (shown in the header too).
bool OpenPurchaseQuestion(const GameContext& game, engine::Engine& engine) {
  if (Shop* shop = engine.world().FindComponent<Shop>()) {
    shop->UpdateUIShop(2);
    engine.RunFrame(1.0 / 60.0);
    return PressButton(engine, "ENERGY_PACK_MEDIUM/btnBuy");
  }
  auto* store = engine.world().FindComponent<ChangeAPSettings>();
  if (store == nullptr) return false;
  StoreManager& balances = game.store();
  const std::int32_t gold = balances.playerGolds;
  balances.playerGolds = 2500;
  if (store->txtGold != nullptr) store->txtGold->text = "2500";
  const bool pressed = PressButton(engine, "BC_ORANGE/btnBuy");
  balances.playerGolds = gold;
  return pressed;
}

engine::sdl::TourHooks GameTour(const GameContext& game, engine::Engine& engine, const std::string& eventsText, const std::string& catalogText) {
  sdl::TourHooks hooks;
  hooks.finishStart = [&game, &engine] {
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
  hooks.beforeScreen = [&game, eventsText, catalogText](const std::string& screen) {
    NoAdverts(game);
    if (screen == "Campaign") WinFirstMissions(game, 4);
    if (screen == "DailyReward") ClaimEarlierDays(game);
    if (screen == "Achievements") ProgressAchievements(game);
    DealBoard(game, BoardSizes().front());
    NoEvents(game);
    if (screen == "RewardsClaim") {
      RunShippedEvents(game, eventsText);
      LoadShippedCatalog(game, catalogText);
    }
    if (screen == "ChangeAPSettings") PrepareStore(game, catalogText, EnumsGame::StoreItemType::BACK_CARD_ITEM);
  };
  hooks.variants = [](const std::string& screen) {
    std::vector<std::string> names;
    if (screen == "ChangeAPSettings") return StoreVariants();
    if (screen == "Shop") return ShopTabs();
    if (screen == "Loading") return std::vector<std::string>{AccountFailure};
    if (screen != "APCampaign") {
      names = EventVariants(screen);
    } else {
      for (const auto& size : BoardSizes()) names.push_back(size.name);
      names.erase(names.begin());  // the screen's own picture
    }
    if (screen == "Home") names.push_back(GameServicesVariant);
    if (screen == "Home" || screen == "Support") names.push_back(LinkNotOpenedVariant);
    if (const char* advert = AdvertVariant(screen)) names.emplace_back(advert);
    return names;
  };
  hooks.beforeVariant = [&game, eventsText, catalogText](const std::string& screen, const std::string& variant) {
    NoAdverts(game);
    if (screen == "ChangeAPSettings") return PrepareStoreVariant(game, variant, catalogText);
    if (variant == AccountFailure || variant == GameServicesVariant || variant == LinkNotOpenedVariant) {
      if (variant == AccountFailure) PrepareAccountFailure(game);
      return;
    }
    if (IsAdvertVariant(screen, variant)) {
      // Answered at once, so that the board's banner is up when its picture is taken.
      platform::ads::AdNetwork::Current().settings.fill = 1;
      if (screen == "APCampaign") DealBoard(game, BoardSizes().front());
      return;
    }
    if (screen != "APCampaign") return PrepareEventVariant(game, variant, eventsText);
    for (const auto& size : BoardSizes()) {
      if (size.name == variant) DealBoard(game, size);
    }
  };
  hooks.playVariant = [&game, &engine](const std::string& screen, const std::string& variant) {
    if (IsAdvertVariant(screen, variant)) return ShowAdvert(game, engine, variant);
    for (const auto& size : BoardSizes()) {
      if (size.name == variant && size.turned != Turned::Nothing) TurnPair(game, engine, size.turned);
    }
  };
  hooks.onVariantShown = [&game, &engine](const std::string& screen, const std::string& variant) {
    if (variant == AccountFailure) ShowAccountFailure(engine);
    if (screen == "Event") ShowEventVariant(engine, variant);
    if (screen == "ChangeAPSettings") ShowStoreVariant(engine, variant);
    if (variant == GameServicesVariant) ShowGameServicesAchievements(game, engine);
    if (screen == "Shop") ShowShopTab(game, engine, variant);
    if (variant == LinkNotOpenedVariant) ShowLinkNotOpened(game, engine, screen);
  };
  hooks.popupKeys = [&game] {
    std::vector<std::string> keys;
    if (Gaia* gaia = &game.gaia()) {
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
  hooks.openPopup = [&game, &engine](const std::string& key) {
    for (const ResultShot& shot : ResultShots) {
      if (key == ResultKey + "-" + shot.name) return OpenResult(game, shot);
    }
    // The start popup shows the mission it is opened for: opened as a player opens it, on a
    // won mission so that its best time shows too.
    if (key == GameVariables::POPUP_START_MISSION && PressButton(engine, "UIlevel4")) return;
    // In the cosmetics store, as a player meets it: a card back the gold does not reach.
    if (key == GameVariables::POPUP_NEC && engine.activeScene() == "ChangeAPSettings" && PressButton(engine, "BC_RED/btnBuy")) return;
    if (key == GameVariables::POPUP_NEC && engine.activeScene() == "Shop" && OpenShopShortfall(game, engine)) return;
    const bool buying = engine.activeScene() == "Shop" || engine.activeScene() == "ChangeAPSettings";
    if (key == GameVariables::POPUP_CONFIRMATION && buying && OpenPurchaseQuestion(game, engine)) return;
    // The question before an account switch, as the player meets it: on the options screen
    // before a game-services sign-in, on the loading screen when nobody uses that account yet.
    if (key == GameVariables::POPUP_ACCOUNT_SWITCH && engine.activeScene() == "Settings" &&
        PressButton(engine, "btnLoginGoogle")) {
      return;
    }
    if (key == GameVariables::POPUP_ACCOUNT_SWITCH && OfferAGameServicesLink(game, engine)) return;
    if (Gaia* gaia = &game.gaia()) gaia->OpenPopup(key);
  };
  hooks.closePopups = [&game] {
    Gaia* gaia = &game.gaia();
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
  // The service on the tour's day too: the events and the daily rewards go by its date.
  std::optional<ServiceClock> tourDay;
  if (options.now) tourDay = ServiceClock{UnixMs(*options.now), ServiceClock::Pace::Standing};
  options.backendUrl = embedded.Start(options.dataDir, options.contentDir, tourDay);
  options.offline = options.backendUrl.empty();
  // Adverts only in their own pictures (see NoAdverts), and at once when asked for.
  options.ads.fill = 0;
  options.ads.latencySeconds = 0;
  auto started = StartGame(options);
  if (!started.engine) {
    std::cerr << "pairly: " << started.error << '\n';
    return 0;
  }
  engine::Engine& engine = *started.engine;
  sdl::SdlRenderer renderer(window.renderer());
  engine.SetRenderer(&renderer);
  for (int frame = 0; frame < 2; ++frame) engine.RunFrame(1.0 / 60.0);
  sdl::ScreenshotTour tour(engine, renderer, window.renderer(), folder, GameTour(*started.game, engine, eventsText, catalogText));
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
