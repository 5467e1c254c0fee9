#include "Scripts/Layouts/Options.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Layouts/Loading.h"
#include "Scripts/SharedData.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Iris/Iris.h"

namespace pairly {
namespace {

using EnumsGame::LoadingType;
using vastion::Enums::LoginMethod;
using vastion::Gaia;
using vastion::Hermes;
using vastion::Hestia;

void PlayClick(const GameContext& game) { game.calliope().PlaySFX(0); }

// The caption is a Text component among the button's children, not on the button itself. A missing
// button, or one without such a child, is left as it is.
void SetCaption(engine::Button* button, const std::string& text) {
  if (button == nullptr) return;
  if (auto* label = button->element()->GetComponentInChildren<engine::Text>()) label->text = text;
}

}  // namespace

void Options::Awake() {
  BindFields();
  Hestia& hestia = Game().hestia();
  dataSettings = &hestia.dataSettings;
  dataCredential = &hestia.dataCredential;
  SetLocalization();
  BindActions();
}

void Options::BindFields() {
  engine::FieldBinder bind(*element(), "Settings");
  popupLanguage = bind.Get<PopupLanguage>("popupLanguage");
  popupLinked = bind.Get<PopupLogin>("popupLinked");
  popupLogin = bind.Get<PopupLogin>("popupLogin");
  popupAccountSwitch = bind.Get<PopupAccountSwitch>("popupAccountSwitch");
  panelEmail = bind.Find("panelAccount/panelEmail");
  txtTitle = bind.Get<engine::Text>("txtTitle");
  btnBack = bind.Get<engine::Button>("btnBack");
  btnCheats = bind.Get<engine::Button>("btnCheats");
  btnLanguage = bind.Get<engine::Button>("panelDevice/btnLanguage");
  btnAbout = bind.Get<engine::Button>("panelDevice/btnAbout");
  btnSupport = bind.Get<engine::Button>("panelDevice/btnSupport");
  btnLinkEmail = bind.Get<engine::Button>("panelAccount/btnLinkEmail");
  btnLoginEmail = bind.Get<engine::Button>("panelAccount/btnLoginEmail");
  btnLinkGoogle = bind.Get<engine::Button>("panelAccount/btnLinkGoogle");
  btnLoginGoogle = bind.Get<engine::Button>("panelAccount/btnLoginGoogle");
  btnLoginDevice = bind.Get<engine::Button>("panelAccount/btnLoginDevice");
  sliderVolMusic = bind.Get<engine::Slider>("panelDevice/sliderVolMusic");
  sliderVolSfx = bind.Get<engine::Slider>("panelDevice/sliderVolSfx");
  toggleOffline = bind.Get<engine::Toggle>("panelDevice/toggleOffline");
  toggleNotifications = bind.Get<engine::Toggle>("panelDevice/toggleNotifications");
  toggleMoreTime = bind.Get<engine::Toggle>("panelDevice/toggleMoreTime");
  toggleReduceMotion = bind.Get<engine::Toggle>("panelDevice/toggleReduceMotion");
  toggleColourBlind = bind.Get<engine::Toggle>("panelDevice/toggleColourBlind");
  txtMusic = bind.Get<engine::Text>("panelDevice/txtMusic");
  txtSfx = bind.Get<engine::Text>("panelDevice/txtSfx");
  txtAccount = bind.Get<engine::Text>("panelAccount/txtAccount");
  txtLinkEmail = bind.Get<engine::Text>("panelAccount/txtLinkEmail");
  txtLinkGoogle = bind.Get<engine::Text>("panelAccount/txtLinkGoogle");
  txtNotice = bind.Get<engine::Text>("txtNotice");
}

void Options::BindActions() {
  Gaia& gaia = Game().gaia();
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  gaia.BindSceneButton(btnAbout, "About");
  gaia.BindSceneButton(btnSupport, "Support");
  gaia.BindSceneButton(btnCheats, "Cheats");
  if (btnLanguage != nullptr) {
    btnLanguage->onClick.AddListener([this] { Game().gaia().OpenPopup(std::string(GameVariables::POPUP_LANGUAGE)); });
  }
  if (btnLinkEmail != nullptr) btnLinkEmail->onClick.AddListener([this] { OnEmailLink(); });
  if (btnLinkGoogle != nullptr) btnLinkGoogle->onClick.AddListener([this] { OnGoogleLink(); });
  if (btnLoginEmail != nullptr) btnLoginEmail->onClick.AddListener([this] { OnEmailLogin(); });
  if (btnLoginGoogle != nullptr) btnLoginGoogle->onClick.AddListener([this] { OnGoogleLogin(); });
  if (btnLoginDevice != nullptr) btnLoginDevice->onClick.AddListener([this] { OnDeviceLogin(); });
  if (sliderVolMusic != nullptr) {
    sliderVolMusic->onValueChanged.AddListener([this](float v) { OnSliderMusicChange(v); });
  }
  if (sliderVolSfx != nullptr) sliderVolSfx->onValueChanged.AddListener([this](float v) { OnSliderSFXChange(v); });
  if (toggleOffline != nullptr) toggleOffline->onValueChanged.AddListener([this](bool on) { OnOfflineToggle(on); });
  if (toggleNotifications != nullptr) {
    toggleNotifications->onValueChanged.AddListener([this](bool on) { OnNotificationsToggle(on); });
  }
  BindToggle(toggleMoreTime, &vastion::DataSettings::SetMoreTimeToLook);
  BindToggle(toggleReduceMotion, &vastion::DataSettings::SetReduceMotion);
  BindToggle(toggleColourBlind, &vastion::DataSettings::SetColourBlindFaces);
}

void Options::BindToggle(engine::Toggle* toggle, void (vastion::DataSettings::*set)(bool)) const {
  if (toggle == nullptr) return;
  // Saved at once; the next board reads it when it is dealt.
  toggle->onValueChanged.AddListener([this, set](bool on) {
    PlayClick(Game());
    Hestia& hestia = Game().hestia();
    (hestia.dataSettings.*set)(on);
    hestia.SaveDataSetting();
  });
}

void Options::Start() {
  AddSceneStack(true);
  if (popupLinked != nullptr) popupLinked->isLinkFunction = true;
  if (popupLogin != nullptr) popupLogin->isLinkFunction = false;
  Gaia& gaia = Game().gaia();
  gaia.AddPopup(std::string(GameVariables::POPUP_LANGUAGE), popupLanguage);
  gaia.AddPopup(std::string(GameVariables::POPUP_LINKED), popupLinked);
  gaia.AddPopup(std::string(GameVariables::POPUP_LOGIN), popupLogin);
  gaia.AddPopup(std::string(GameVariables::POPUP_ACCOUNT_SWITCH), popupAccountSwitch);
  if (popupLanguage != nullptr) popupLanguage->mainCam = this;
  // The two sign-in popups' titles follow their instance, known only now.
  SetLocalization();
  // Without notify: showing the stored values is no change to store again.
  if (sliderVolMusic != nullptr) sliderVolMusic->SetValueWithoutNotify(dataSettings->VolumeMusic());
  if (sliderVolSfx != nullptr) sliderVolSfx->SetValueWithoutNotify(dataSettings->VolumeSFX());
  if (toggleOffline != nullptr) toggleOffline->SetIsOnWithoutNotify(dataSettings->OfflineMode());
  if (toggleNotifications != nullptr) {
    toggleNotifications->SetIsOnWithoutNotify(dataSettings->EnablePushNotifications());
  }
  if (toggleMoreTime != nullptr) toggleMoreTime->SetIsOnWithoutNotify(dataSettings->MoreTimeToLook());
  if (toggleReduceMotion != nullptr) toggleReduceMotion->SetIsOnWithoutNotify(dataSettings->ReduceMotion());
  if (toggleColourBlind != nullptr) toggleColourBlind->SetIsOnWithoutNotify(dataSettings->ColourBlindFaces());
  if (panelEmail != nullptr) panelEmail->SetActive(false);
  if (btnCheats != nullptr) btnCheats->element()->SetActive(vastion::GameSettings::IS_CHEAT);
  SharedData& shared = Game().shared();
  if (txtNotice != nullptr) {
    txtNotice->text = shared.backOnline ? Game().hermes().GetString("SETTINGS_ONLINE_AGAIN") : "";
    txtNotice->element()->SetActive(shared.backOnline);
  }
  shared.backOnline = false;
  ShowAccount();
  if (!Game().hestia().IsOffline() && !Game().pandora().SignedInPlayerId().empty()) StartCoroutine(ReadAccount());
}

engine::Task Options::ReadAccount() {
  vastion::Pandora& pandora = Game().pandora();
  if (!pandora.playerPandora) co_return;
  const auto sent = pandora.playerPandora->GetAccountInfo();
  const auto read = co_await sent;
  if (read) Game().shared().accountInfo = read->AccountInfo;
  m_accountRead = sent.request().succeeded();
  ShowAccount();
}

void Options::ShowAccount() {
  const bool offline = Game().hestia().IsOffline();
  const AccountNotice::Account account = AccountNotice::Current(Game());
  const Hermes& hermes = Game().hermes();
  const LoginMethod stored = dataCredential->LoginMethod();
  if (txtAccount != nullptr) {
    txtAccount->text = offline ? hermes.GetString("SETTINGS_ACCOUNT_NOT_READ") : AccountNotice::PlayingOn(Game(), account, stored);
  }
  if (txtLinkEmail != nullptr) {
    txtLinkEmail->text = account.email.empty() ? hermes.GetString("SETTINGS_ACCOUNT_EMAIL_NONE")
                                               : hermes.GetString("SETTINGS_ACCOUNT_EMAIL_LINKED", account.email);
    txtLinkEmail->element()->SetActive(account.known);
  }
  if (txtLinkGoogle != nullptr) {
    txtLinkGoogle->text = hermes.GetString(account.gameServices ? "SETTINGS_ACCOUNT_GOOGLE_LINKED" : "SETTINGS_ACCOUNT_GOOGLE_NONE");
    txtLinkGoogle->element()->SetActive(account.known);
  }
  auto enable = [offline](engine::Button* button, bool can) {
    if (button != nullptr) button->interactable = !offline && can;
  };
  enable(btnLinkEmail, account.email.empty());
  enable(btnLoginEmail, true);
  enable(btnLinkGoogle, !account.gameServices);
  enable(btnLoginGoogle, !account.gameServices);
  if (btnLoginDevice != nullptr) btnLoginDevice->element()->SetActive(!offline && !account.thisDevice);
}

void Options::SetLocalization() {
  const Hermes& hermes = Game().hermes();
  Game().hermes().SetLocalized(txtTitle, "HOME_BTN_SETTINGS");
  SetCaption(btnLanguage, hermes.GetString("SETTINGS_BTN_LANGUAGE"));
  SetCaption(btnAbout, hermes.GetString("SETTINGS_BTN_ABOUT"));
  SetCaption(btnSupport, hermes.GetString("SETTINGS_BTN_SUPPORT"));
  Game().hermes().SetLocalizedChild(toggleOffline, "Label", "SETTINGS_OFFLINE_MODE");
  Game().hermes().SetLocalizedChild(toggleNotifications, "Label", "SETTINGS_ENABLE_NOTIFICATIONS");
  Game().hermes().SetLocalizedChild(toggleMoreTime, "Label", "SETTINGS_MORE_TIME");
  Game().hermes().SetLocalizedChild(toggleReduceMotion, "Label", "SETTINGS_REDUCE_MOTION");
  Game().hermes().SetLocalizedChild(toggleColourBlind, "Label", "SETTINGS_COLOUR_BLIND");
  Game().hermes().SetLocalized(txtMusic, "SETTINGS_MUSIC_VOL");
  Game().hermes().SetLocalized(txtSfx, "SETTINGS_SFX_VOL");
  // Each account button says what it does; what is linked is on the lines beside them.
  SetCaption(btnLinkEmail, hermes.GetString("SETTINGS_BTN_LINK_EMAIL"));
  SetCaption(btnLoginEmail, hermes.GetString("SETTINGS_BTN_LOGIN_EMAIL"));
  SetCaption(btnLinkGoogle, hermes.GetString("SETTINGS_BTN_LINK_GOOGLE"));
  SetCaption(btnLoginGoogle, hermes.GetString("SETTINGS_BTN_LOGIN_GOOGLE"));
  SetCaption(btnLoginDevice, hermes.GetString("SETTINGS_BTN_LOGIN_DEVICE"));
  if (dataCredential != nullptr) ShowAccount();
  // The hidden popups too: whatever opens next shows the language chosen now.
  if (popupLinked != nullptr) popupLinked->SetLocalization();
  if (popupLogin != nullptr) popupLogin->SetLocalization();
}

void Options::OnSliderMusicChange(float value) {
  dataSettings->SetVolumeMusic(value);
  Game().hestia().SaveDataSetting();
  Game().calliope().AdjustVolume();
}

void Options::OnSliderSFXChange(float value) {
  dataSettings->SetVolumeSFX(value);
  Game().hestia().SaveDataSetting();
  Game().calliope().AdjustVolume();
}

void Options::OnOfflineToggle(bool isOn) {
  PlayClick(Game());
  dataSettings->SetOfflineMode(isOn);
  Game().hestia().SaveDataSetting();
  if (isOn) {
    ShowAccount();
    return;
  }
  // First loading starts the game again, online: it signs in, fetches everything and comes
  // back here, saying so.
  Game().shared().backOnline = true;
  Game().gaia().GoToScene("FirstLoading");
}

void Options::OnNotificationsToggle(bool isOn) {
  PlayClick(Game());
  dataSettings->SetEnablePushNotifications(isOn);
  Game().hestia().SaveDataSetting();
  // Switched on, the next start schedules them again; off, nothing stays pending.
  if (!isOn) Game().iris().CancelLocalNotifications(0);
}

void Options::OnEmailLink() { Game().gaia().OpenPopup(std::string(GameVariables::POPUP_LINKED)); }

// The form itself says what signing in does to the account played now.
void Options::OnEmailLogin() { Game().gaia().OpenPopup(std::string(GameVariables::POPUP_LOGIN)); }

void Options::OnGoogleLink() {
  PlayClick(Game());
  StartGoogleAccount(LoadingType::LOADING_LINKED_ACCOUNT);
}

void Options::OnGoogleLogin() {
  if (popupAccountSwitch == nullptr) return;
  popupAccountSwitch->Ask(AccountNotice::BeforeSwitch(Game(), AccountNotice::Switch::ToGameServices, AccountNotice::Current(Game())),
                          Game().hermes().GetString("SETTINGS_BTN_LOGIN_GOOGLE"),
                          [this] { StartGoogleAccount(LoadingType::LOADING_LOGIN_ACCOUNT); });
}

void Options::OnDeviceLogin() {
  if (popupAccountSwitch == nullptr) return;
  popupAccountSwitch->Ask(AccountNotice::BeforeSwitch(Game(), AccountNotice::Switch::ToDevice, AccountNotice::Current(Game())),
                          Game().hermes().GetString("SETTINGS_BTN_LOGIN_DEVICE"), [this] {
                            vastion::DataCredential device;
                            device.SetLoginMethod(LoginMethod::SKIP_LOGIN);
                            Loading::StartAccountOperation(Game(), LoadingType::LOADING_LOGIN_ACCOUNT, device);
                          });
}

void Options::StartGoogleAccount(LoadingType loadingType) {
  vastion::DataCredential chosen;
  chosen.SetLoginMethod(LoginMethod::GOOGLE_PLAY_GAME);
  Loading::StartAccountOperation(Game(), loadingType, chosen);
}

}  // namespace pairly
