#include "Scripts/Layouts/FirstLoading.h"

#include "Engine/App/Application.h"
#include "Engine/Layout/FieldBinder.h"
#include "Engine/Layout/LayoutResources.h"
#include "Engine/Resources/Resources.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Scripts/Managers/PushNotificationsManager.h"
#include "Scripts/Managers/EventsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Engine/Time/Time.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Artemis/Artemis.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Platforms/PlatformsManager.h"
#include "Vastion/Singleton.h"
#include "Vastion/Utils/DebugLog.h"

namespace pairly {
namespace {

using vastion::Gaia;
using vastion::Hestia;

std::vector<engine::TextResource> LoadTexts(const engine::LayoutResources* resources, const char* field) {
  std::vector<engine::TextResource> texts;
  const auto* paths = resources ? resources->Find(field) : nullptr;
  if (paths == nullptr) return texts;
  for (const auto& path : *paths) {
    if (auto text = engine::Resources::LoadText(path)) texts.push_back(std::move(*text));
  }
  return texts;
}

engine::TextResource LoadText(const engine::LayoutResources* resources, const char* field) {
  auto texts = LoadTexts(resources, field);
  return texts.empty() ? engine::TextResource{} : std::move(texts.front());
}

}  // namespace

void FirstLoading::Awake() {
  engine::FieldBinder bind(*element(), "FirstLoading");
  progressBar = bind.Get<engine::Slider>("progressBar");
  if (engine::Element* own = bind.Find(SoundsElement)) BindSounds(*own);
  popupErrorPlayfab = bind.Find("popupErrorPlayfab");
  popupAgreement = bind.Get<PopupAggrement>("popupAgreement");

  const auto* resources = element()->GetComponent<engine::LayoutResources>();
  localizationList = LoadTexts(resources, "localizationList");
  missionDataFile = LoadText(resources, "missionDataFile");
  achviementsDataFile = LoadText(resources, "achviementsDataFile");
  pushNotificationsFile = LoadText(resources, "pushNotificationsFile");
}

void FirstLoading::BindSounds(engine::Element& own) {
  // The sources outlive this screen, kept once for the whole run (SingletonForObject): the music
  // plays on through every menu and the effects serve them all. When this screen is shown again
  // its own copy is dropped, and the sources kept the first time are the ones to use.
  engine::Element* kept = vastion::SingletonForObject::Kept(Game().engine(), own.name());
  engine::FieldBinder bind(kept != nullptr ? *kept : own, "FirstLoading");
  music = bind.Get<engine::AudioSource>("music");
  sfx.clear();
  if (engine::Element* effects = bind.Find("sfx")) {
    for (const auto& child : effects->children()) {
      if (auto* source = child->GetComponent<engine::AudioSource>()) sfx.push_back(source);
    }
  }
}

void FirstLoading::Start() {
  Gaia& gaia = Game().gaia();
  gaia.Init();
  Game().hestia().Init();
  PrepareLocalSaveSettings(Game().hestia());
  PrepareCredentialSave(Game().hestia());
  vastion::Hermes& hermes = Game().hermes();
  hermes.Init(localizationList);
  hermes.SetLanguage(Game().hestia().dataSettings.Language());
  gaia.SetLayoutsException({"FirstLoading", "Loading", "APCampaign"});
  gaia.SetupPopupError(popupErrorPlayfab, [this] { OnRetryButton(); });
  isRetryConnect = false;
  gaia.AddPopup(std::string(GameVariables::POPUP_AGREEMENT), popupAgreement);
  m_loading = StartCoroutine(LoadingTask());
}

void FirstLoading::PrepareLocalSaveSettings(Hestia& hestia) {
  if (hestia.FileSettingExist()) {
    hestia.LoadDataSetting();
  } else {
    hestia.SetDefaultSettingsValues();
  }
}

void FirstLoading::PrepareCredentialSave(Hestia& hestia) {
  if (hestia.FileCredentialExist()) {
    hestia.LoadDataCredential();
  } else {
    hestia.SetDefaultCredential();
  }
}

void FirstLoading::OnAgreeButton() {
  Game().hestia().SaveAgreement();
  Game().gaia().ClosePopup();
  isUserAgree = true;
}

void FirstLoading::OnRetryButton() {
  isRetryConnect = true;
  // Only one run at a time: the run that was waiting does not go on when its reply comes.
  StopCoroutine(m_loading);
  m_loading = StartCoroutine(LoadingTask());
}

void FirstLoading::OnUpdateButton() { Game().engine().RequestQuit(); }

void FirstLoading::SetProgress(float value) {
  if (progressBar != nullptr) progressBar->SetValueWithoutNotify(value);
}

engine::Task FirstLoading::LoadingTask() {
  if (!isRetryConnect) {
    SetProgress(0.3f);
    vastion::Calliope& calliope = Game().calliope();
    calliope.Init(music, sfx);
    calliope.AdjustVolume();
    Game().missions().Init();
    Game().achievements().Init();
    Game().store().Init();
    Game().save().Init();
    Game().events().Init();
    Game().shared().Init();
    Game().missions().LoadDataMaster(missionDataFile);
    Game().achievements().LoadDataMaster(achviementsDataFile);
    if (Game().hestia().FileAgreementExist()) {
      isUserAgree = true;
    } else {
      isUserAgree = false;
      SharedData* shared = &Game().shared();
      popupAgreement->btnAgree->onClick.AddListener([this] { OnAgreeButton(); });
      popupAgreement->btnEULA->onClick.AddListener([shared] { shared->OpenEULA(); });
      popupAgreement->btnPP->onClick.AddListener([shared] { shared->OpenPrivacyPolicy(); });
      popupAgreement->btnTOC->onClick.AddListener([shared] { shared->OpenTermsAndCondition(); });
      Game().gaia().OpenPopup(std::string(GameVariables::POPUP_AGREEMENT));
    }
  }
  co_await engine::WaitUntil{[this] { return isUserAgree; }};
  m_stopped = false;
  Hestia& hestia = Game().hestia();
  if (hestia.IsOffline()) {
    co_await engine::WaitSeconds{2};
    if (hestia.FilePlayerExist()) hestia.LoadDataPlayer();
    Game().save().LoadPlayerData();
  } else {
    co_await OnlineStart();
    if (m_stopped) co_return;
  }
  co_await OpenFirstScreen();
}

namespace {

// How long first loading waits for the game-services server auth code when the SDK does not
// answer at all; a sign-in that fails is known at once and waits no longer.
constexpr double GameServicesCodeWaitSeconds = 10;

}  // namespace

engine::Task FirstLoading::OnlineStart() {
  SetProgress(0.5f);
  vastion::Pandora& pandora = Game().pandora();
  if (!isRetryConnect) {
    pandora.Init();
    Game().ads().InitAds();
    Game().ads().SetAdsOrientation(vastion::Enums::AdsOrientation::LANDSCAPE);
  }
  Game().platforms().androidPlatform->InitFirebase();
  co_await SignIn();
  // With no stored method nothing was sent, and the run goes on without a sign-in.
  const bool signedIn = co_await m_signIn;
  if (m_signIn.sent() && !signedIn) co_return Stop();
  Hestia& hestia = Game().hestia();
  if (hestia.dataCredential.LoginMethod() != vastion::Enums::LoginMethod::SKIP_LOGIN) {
    hestia.dataCredential.SetIsLogin(true);
    hestia.SaveDataCredential();
  }
  const bool serverTime = co_await pandora.contentPandora->GetServerTime();
  if (!serverTime) co_return Stop();
  Game().gaia().UpdateServerTime();
  StoreManager& store = Game().store();
  // Each reply is its request's own; a request a recovery sign-in settled in its place has none,
  // and first loading goes on without it.
  const auto catalogRequest = pandora.storePandora->GetCatalogStore();
  const auto catalog = co_await catalogRequest;
  if (!catalogRequest.request().succeeded()) co_return Stop();
  if (catalog) {
    store.playfabCatalog = catalog->Catalog;
    store.ProcessCatalogData();
  }
  const auto storeRequest = pandora.storePandora->GetStoreItems();
  const auto storeItems = co_await storeRequest;
  if (!storeRequest.request().succeeded()) co_return Stop();
  if (storeItems) {
    store.playfabStoreItems = storeItems->Store;
    store.ProcessStoreItems();
  }
  const auto eventsRequest = pandora.contentPandora->GetEventsData();
  const auto events = co_await eventsRequest;
  if (!eventsRequest.request().succeeded()) co_return Stop();
  if (events) Game().events().dataPlayfab = events->Data;
  const bool inventory = co_await store.UpdatePlayerInventories();
  if (!inventory) co_return Stop();
  const bool isNewPlayer = store.playfabItemPlayer.empty();
  if (isNewPlayer) {
    co_await BuyDefaultItem(store.SearchItem(EnumsGame::BackCardImage::BC_DEFAULT, EnumsGame::BackgroundAPImage::NO_DEFINED));
    if (m_stopped) co_return;
    co_await BuyDefaultItem(store.SearchItem(EnumsGame::BackCardImage::NO_DEFINED, EnumsGame::BackgroundAPImage::BG_DEFAULT));
    if (m_stopped) co_return;
    // Each purchase left the defaults owned and the balances as the service holds them.
    co_await engine::WaitSeconds{1};
    if (vastion::GameSettings::IS_CHEAT) {
      const bool renamed = co_await pandora.playerPandora->ChangeUsername("CHEATS");
      if (!renamed) co_return Stop();
    }
  } else {
    store.ProccessPlayerOwnedItem();
  }
  SetProgress(0.7f);
  hestia.UpdateTimestamp();
  co_await TakePlayerData(isNewPlayer);
  if (m_stopped) co_return;
  hestia.SaveDataPlayer();
  if (m_sendDeviceCopy) {
    const bool sent = co_await pandora.playerPandora->SavePlayerDataOnline();
    if (!sent) co_return Stop();
  }
  vastion::Artemis& artemis = Game().artemis();
  artemis.RollOverMonth();
  co_await engine::WaitWhile{[&artemis] { return artemis.IsRollOverRunning(); }};
  // A daily-rewards request given up shows the error popup: the run waits for its Retry.
  if (Game().gaia().IsPopupErrorAppear()) co_return Stop();
  Game().events().ProccessEventsData();
  Game().ads().SetHouseAdSeasons(Game().events().HouseAdSeasons());
  if (Game().gaia().IsPopupErrorAppear()) co_await engine::NextFrame{};
}

// Which copy of the player's data the game goes on with. The server's copy wins whenever it
// holds progress. But the device's own copy is never replaced by nothing: a server copy that
// is missing, unreadable or holds no readable progress leaves a device copy that does, and so
// does a new account on a device that holds progress — the device identifier or the service's
// database was lost, and the player must not start over for it. The device copy kept that way
// is then sent up, so the account holds it from now on (m_sendDeviceCopy).
engine::Task FirstLoading::TakePlayerData(bool isNewPlayer) {
  Hestia& hestia = Game().hestia();
  SaveManager& save = Game().save();
  if (hestia.FilePlayerExist()) hestia.LoadDataPlayer();
  const vastion::DataPlayer deviceCopy = hestia.dataPlayer;
  const bool deviceHoldsProgress = SaveManager::HoldsProgress(deviceCopy);
  m_sendDeviceCopy = false;
  if (isNewPlayer && !deviceHoldsProgress) {
    hestia.dataPlayer.SetTutorialComplete(false);
    save.DefaultPlayerData();
    save.UpdatePlayerData();
    co_return;
  }
  if (isNewPlayer) {
    vastion::WarningLog("FirstLoading : a new account on a device that holds progress; the device's progress is kept "
                        "and sent to the new account");
    save.LoadPlayerData();
    m_sendDeviceCopy = true;
    co_return;
  }
  auto& player = *Game().pandora().playerPandora;
  const bool answered = co_await player.GetPlayerDataOnline();
  if (!answered) co_return Stop();
  const bool serverWins = player.playerDataTaken && SaveManager::HoldsProgress(hestia.dataPlayer);
  const bool keepDevice = deviceHoldsProgress && !serverWins;
  if (keepDevice) {
    vastion::WarningLog("FirstLoading : the server holds no readable progress for this account; the device's "
                        "progress is kept and sent up");
    hestia.dataPlayer = deviceCopy;
  }
  save.LoadPlayerData();
  m_sendDeviceCopy = keepDevice;
}

engine::Task FirstLoading::SignIn() {
  Hestia& hestia = Game().hestia();
  vastion::Pandora& pandora = Game().pandora();
  auto& auth = *pandora.authenticationPandora;
  m_signIn = {};
  switch (hestia.dataCredential.LoginMethod()) {
    case vastion::Enums::LoginMethod::EMAIL_AND_PASSWORD:
      m_signIn = auth.LoginUsingEmailPassword(hestia.dataCredential.Email(), hestia.dataCredential.Password());
      break;
    case vastion::Enums::LoginMethod::GOOGLE_PLAY_GAME: {
      auto& platform = *Game().platforms().androidPlatform;
      platform.InitGooglePlayGame();
      co_await engine::WaitSeconds{1};
      const double until = Game().engine().time() + GameServicesCodeWaitSeconds;
      // Named before it is awaited: g++ 12 destroys a temporary's captures twice across a co_await.
      const engine::WaitUntil codeOrGiveUp{[this, &platform, until] {
        return !platform.authenticationCode.empty() || platform.playGameSignInEnded || Game().engine().time() >= until;
      }};
      co_await codeOrGiveUp;
      if (!platform.authenticationCode.empty()) {
        m_signIn = auth.LoginWithPlayGames();
        break;
      }
      // The player is not left waiting on a sign-in that will not come: this run goes on with
      // the device account, and the stored method stays, so the next start tries again.
      vastion::WarningLog("FirstLoading : the game-services sign-in gave no server auth code; this run signs in "
                          "with the device account");
      m_signIn = auth.LoginAnonymousAndroidID();
      break;
    }
    case vastion::Enums::LoginMethod::SKIP_LOGIN:
      m_signIn = auth.LoginAnonymousAndroidID();
      break;
    case vastion::Enums::LoginMethod::NONE:
      break;
  }
}

engine::Task FirstLoading::BuyDefaultItem(std::shared_ptr<StoreItemObject> item) {
  // A catalog without the default item leaves the player without it; the game goes on.
  if (item == nullptr || item->CatalogItem() == nullptr) co_return;
  StoreManager::Purchase outcome = StoreManager::Purchase::Refused;
  co_await Game().store().Buy(item->CatalogItem(), vastion::Enums::Currencies::GD, outcome);
  if (outcome != StoreManager::Purchase::Bought) Stop();
}

engine::Task FirstLoading::OpenFirstScreen() {
  Game().missions().UpdateDataMissionUI();
  if (Game().hestia().dataSettings.EnablePushNotifications()) {
    PushNotificationsManager::PushNotificationsInit(Game(), pushNotificationsFile);
  }
  SetProgress(0.9f);
  ActionPhaseManager& match = Game().actionPhase();
  const char* next = "Home";
  SharedData& shared = Game().shared();
  if (!Game().hestia().dataPlayer.TutorialComplete()) {
    match.gameType = EnumsGame::GameType::TUTORIAL_GAME;
    match.TutorialStuff();
    next = "APCampaign";
    shared.backOnline = false;
  } else if (shared.backOnline) {
    // Back to the options, where offline mode was switched off, with home under them as when
    // they were opened.
    next = "Settings";
    Game().gaia().layoutStack.push_back({"Home", false});
  }
  if (!loadScene) {
    Game().calliope().PlayMusic();
    loadScene = Game().engine().LoadSceneAsync(next);
  }
  co_await engine::WaitUntil{[this] { return loadScene->isDone; }};
  SetProgress(1.0f);
  Game().gaia().b_firstLoadingDone = true;
}

}  // namespace pairly
