#include "Scripts/Layouts/FirstLoading.h"

#include "Engine/App/Application.h"
#include "Engine/Layout/FieldBinder.h"
#include "Engine/Layout/LayoutResources.h"
#include "Engine/Resources/Resources.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"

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
  music = bind.Get<engine::AudioSource>("music");
  if (engine::Element* effects = bind.Find("sfx")) {
    for (const auto& child : effects->children()) {
      if (auto* source = child->GetComponent<engine::AudioSource>()) sfx.push_back(source);
    }
  }
  popupErrorPlayfab = bind.Find("popupErrorPlayfab");
  popupAgreement = bind.Get<PopupAggrement>("popupAgreement");

  const auto* resources = element()->GetComponent<engine::LayoutResources>();
  localizationList = LoadTexts(resources, "localizationList");
  missionDataFile = LoadText(resources, "missionDataFile");
  achviementsDataFile = LoadText(resources, "achviementsDataFile");
  pushNotificationsFile = LoadText(resources, "pushNotificationsFile");
}

void FirstLoading::Start() {
  Gaia& gaia = *Gaia::Instance();
  gaia.Init();
  Hestia::Instance()->Init();
  PrepareLocalSaveSettings();
  PrepareCredentialSave();
  vastion::Hermes& hermes = *vastion::Hermes::Instance();
  hermes.Init(localizationList);
  hermes.SetLanguage(Hestia::Instance()->dataSettings.Language());
  gaia.SetLayoutsException({"FirstLoading", "Loading", "APCampaign"});
  gaia.SetupPopupError(popupErrorPlayfab, [this] { OnRetryButton(); });
  isRetryConnect = false;
  gaia.AddPopup(std::string(GameVariables::POPUP_AGREEMENT), popupAgreement);
  m_loading = StartCoroutine(LoadingTask());
}

void FirstLoading::PrepareLocalSaveSettings() {
  Hestia& hestia = *Hestia::Instance();
  if (hestia.FileSettingExist()) {
    hestia.LoadDataSetting();
  } else {
    hestia.SetDefaultSettingsValues();
  }
}

void FirstLoading::PrepareCredentialSave() {
  Hestia& hestia = *Hestia::Instance();
  if (hestia.FileCredentialExist()) {
    hestia.LoadDataCredential();
  } else {
    hestia.SetDefaultCredential();
  }
}

void FirstLoading::OnAgreeButton() {
  Hestia::Instance()->SaveAgreement();
  Gaia::Instance()->ClosePopup();
  isUserAgree = true;
}

void FirstLoading::OnRetryButton() {
  isRetryConnect = true;
  // Only one run at a time: the run that was waiting does not go on when its reply comes.
  StopCoroutine(m_loading);
  m_loading = StartCoroutine(LoadingTask());
}

void FirstLoading::OnUpdateButton() { engine::Application::Quit(); }

void FirstLoading::SetProgress(float value) {
  if (progressBar != nullptr) progressBar->SetValueWithoutNotify(value);
}

engine::Task FirstLoading::LoadingTask() {
  if (!isRetryConnect) {
    SetProgress(0.3f);
    vastion::Calliope& calliope = *vastion::Calliope::Instance();
    calliope.Init(music, sfx);
    calliope.AdjustVolume();
    MissionManager::Instance()->Init();
    ActionPhaseManager::Instance();
    AchievementsManager::Instance()->Init();
    StoreManager::Instance()->Init();
    SaveManager::Instance()->Init();
    SharedData::Instance()->Init();
    MissionManager::Instance()->LoadDataMaster(missionDataFile);
    AchievementsManager::Instance()->LoadDataMaster(achviementsDataFile);
    if (Hestia::Instance()->FileAgreementExist()) {
      isUserAgree = true;
    } else {
      isUserAgree = false;
      SharedData* shared = SharedData::Instance();
      popupAgreement->btnAgree->onClick.AddListener([this] { OnAgreeButton(); });
      popupAgreement->btnEULA->onClick.AddListener([shared] { shared->OpenEULA(); });
      popupAgreement->btnPP->onClick.AddListener([shared] { shared->OpenPrivacyPolicy(); });
      popupAgreement->btnTOC->onClick.AddListener([shared] { shared->OpenTermsAndCondition(); });
      Gaia::Instance()->OpenPopup(std::string(GameVariables::POPUP_AGREEMENT));
    }
  }
  co_await engine::WaitUntil{[this] { return isUserAgree; }};
  Hestia& hestia = *Hestia::Instance();
  if (!hestia.dataSettings.OfflineMode()) {
    // Signing in and fetching the account need the backend client; without it the backend is
    // out of reach, which is what the player is told, with Retry.
    ShowBackendUnreachable();
    co_return;
  }
  co_await engine::WaitSeconds{2};
  if (hestia.FilePlayerExist()) hestia.LoadDataPlayer();
  SaveManager::Instance()->LoadPlayerData();
  co_await OpenFirstScreen();
}

engine::Task FirstLoading::OpenFirstScreen() {
  MissionManager::Instance()->UpdateDataMissionUI();
  // Reminders are scheduled here once local notifications arrive.
  SetProgress(0.9f);
  ActionPhaseManager& match = *ActionPhaseManager::Instance();
  const char* next = "Home";
  if (!Hestia::Instance()->dataPlayer.TutorialComplete()) {
    match.gameType = EnumsGame::GameType::TUTORIAL_GAME;
    match.TutorialStuff();
    next = "APCampaign";
  }
  if (!loadScene) {
    vastion::Calliope::Instance()->PlayMusic();
    loadScene = engine::Engine::Current().LoadSceneAsync(next);
  }
  co_await engine::WaitUntil{[this] { return loadScene->isDone; }};
  SetProgress(1.0f);
  Gaia::Instance()->b_firstLoadingDone = true;
}

void FirstLoading::ShowBackendUnreachable() {
  Gaia& gaia = *Gaia::Instance();
  if (!gaia.services.popupErrorText) {
    gaia.services.popupErrorText = [] {
      const std::string text = vastion::Hermes::Instance()->GetString("PLAYFAB_ERROR_CONNECTION");
      return text.empty() ? std::string("Connection problem") : text;
    };
  }
  gaia.ShowPopupError();
}

}  // namespace pairly
