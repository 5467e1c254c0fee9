#include "Scripts/Layouts/FirstLoading.h"

#include "Engine/App/Application.h"
#include "Engine/Layout/FieldBinder.h"
#include "Engine/Layout/LayoutResources.h"
#include "Engine/Resources/Resources.h"
#include "Scripts/GameVariables.h"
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
    SharedData::Instance()->Init();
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
  // The offline and online branches of the start-up join here as the match and the backend
  // client arrive.
}

}  // namespace pairly
