/*
 * Runs the settings screen, with widgets that are found by path, filled from the device's stored
 * settings and wired to handlers that write each change straight back. Awake binds the widgets and
 * takes pointers to the two stored records; Start then registers the popups, shows the stored
 * values and locks the account buttons when offline. The setting handlers share one order: change
 * the record, save it, then let the sound, notification or scene code act on it. E-mail account
 * buttons open a popup, while the Google ones leave the chosen method in the credential record and
 * the operation in SharedData before going to the Loading scene.
 */
#include "Scripts/Layouts/Options.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/GameVariables.h"
#include "Scripts/SharedData.h"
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

void PlayClick() { vastion::Calliope::Instance()->PlaySFX(0); }

// The caption is a Text component among the button's children, not on the button itself. A missing
// button, or one without such a child, is left as it is.
void SetCaption(engine::Button* button, const std::string& text) {
  if (button == nullptr) return;
  if (auto* label = button->element()->GetComponentInChildren<engine::Text>()) label->text = text;
}

}  // namespace

void Options::Awake() {
  BindFields();
  // Both record pointers must be set before SetLocalization runs: its account captions go through
  // getStatus, which dereferences dataCredential without a check.
  Hestia& hestia = *Hestia::Instance();
  dataSettings = &hestia.dataSettings;
  dataCredential = &hestia.dataCredential;
  SetLocalization();
  BindActions();
}

// Paths start at this screen's own element, so "panelAccount/btnLinkEmail" is a child of
// panelAccount. A renamed layout element needs its path changed here. The results may be null,
// which is why later code tests a widget before using it directly.
void Options::BindFields() {
  engine::FieldBinder bind(*element(), "Settings");
  popupLanguage = bind.Get<PopupLanguage>("popupLanguage");
  popupLinked = bind.Get<PopupLogin>("popupLinked");
  popupLogin = bind.Get<PopupLogin>("popupLogin");
  // Taken as a plain element rather than a component, because Start hides the panel as a whole.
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
  sliderVolMusic = bind.Get<engine::Slider>("panelDevice/sliderVolMusic");
  sliderVolSfx = bind.Get<engine::Slider>("panelDevice/sliderVolSfx");
  toggleOffline = bind.Get<engine::Toggle>("panelDevice/toggleOffline");
  toggleNotifications = bind.Get<engine::Toggle>("panelDevice/toggleNotifications");
  txtMusic = bind.Get<engine::Text>("panelDevice/txtMusic");
  txtSfx = bind.Get<engine::Text>("panelDevice/txtSfx");
  txtLinkEmail = bind.Get<engine::Text>("panelAccount/txtLinkEmail");
  txtLinkGoogle = bind.Get<engine::Text>("panelAccount/txtLinkGoogle");
  txtLoginEmail = bind.Get<engine::Text>("panelAccount/txtLoginEmail");
  txtLoginGoogle = bind.Get<engine::Text>("panelAccount/txtLoginGoogle");
}

void Options::BindActions() {
  Gaia& gaia = *Gaia::Instance();
  if (btnBack != nullptr) btnBack->onClick.AddListener([] { Gaia::Instance()->OnButtonBackHandling(); });
  gaia.BindSceneButton(btnAbout, "About");
  gaia.BindSceneButton(btnSupport, "Support");
  gaia.BindSceneButton(btnCheats, "Cheats");
  if (btnLanguage != nullptr) {
    btnLanguage->onClick.AddListener([] { Gaia::Instance()->OpenPopup(std::string(GameVariables::POPUP_LANGUAGE)); });
  }
  // These listeners keep a bare `this`, so they may run only while the screen exists. The back and
  // language listeners capture nothing and look Gaia up when pressed.
  if (btnLinkEmail != nullptr) btnLinkEmail->onClick.AddListener([this] { OnEmailLink(); });
  if (btnLinkGoogle != nullptr) btnLinkGoogle->onClick.AddListener([this] { OnGoogleLink(); });
  if (btnLoginEmail != nullptr) btnLoginEmail->onClick.AddListener([this] { OnEmailLogin(); });
  if (btnLoginGoogle != nullptr) btnLoginGoogle->onClick.AddListener([this] { OnGoogleLogin(); });
  if (sliderVolMusic != nullptr) {
    sliderVolMusic->onValueChanged.AddListener([this](float v) { OnSliderMusicChange(v); });
  }
  if (sliderVolSfx != nullptr) sliderVolSfx->onValueChanged.AddListener([this](float v) { OnSliderSFXChange(v); });
  if (toggleOffline != nullptr) toggleOffline->onValueChanged.AddListener([this](bool on) { OnOfflineToggle(on); });
  if (toggleNotifications != nullptr) {
    toggleNotifications->onValueChanged.AddListener([this](bool on) { OnNotificationsToggle(on); });
  }
}

void Options::Start() {
  AddSceneStack(true);
  // Both popups are the same class, and this flag alone tells linking from signing in. It has to
  // be set before the second SetLocalization below, since the titles depend on it.
  if (popupLinked != nullptr) popupLinked->isLinkFunction = true;
  if (popupLogin != nullptr) popupLogin->isLinkFunction = false;
  Gaia& gaia = *Gaia::Instance();
  gaia.AddPopup(std::string(GameVariables::POPUP_LANGUAGE), popupLanguage);
  gaia.AddPopup(std::string(GameVariables::POPUP_LINKED), popupLinked);
  gaia.AddPopup(std::string(GameVariables::POPUP_LOGIN), popupLogin);
  if (popupLanguage != nullptr) popupLanguage->mainCam = this;
  // The two sign-in popups' titles follow their instance, known only now.
  SetLocalization();
  // Without notify: showing the stored values is no change to store again.
  if (sliderVolMusic != nullptr) sliderVolMusic->SetValueWithoutNotify(dataSettings->VolumeMusic());
  if (sliderVolSfx != nullptr) sliderVolSfx->SetValueWithoutNotify(dataSettings->VolumeSFX());
  // The listeners are already attached in Awake, so a notifying set could run OnOfflineToggle, and
  // a stored false would then send the player to FirstLoading merely for opening this screen.
  if (toggleOffline != nullptr) toggleOffline->SetIsOnWithoutNotify(dataSettings->OfflineMode());
  if (toggleNotifications != nullptr) {
    toggleNotifications->SetIsOnWithoutNotify(dataSettings->EnablePushNotifications());
  }
  if (panelEmail != nullptr) panelEmail->SetActive(false);
  if (btnCheats != nullptr) btnCheats->element()->SetActive(vastion::GameSettings::IS_CHEAT);
  // The lock follows Hestia's IsOffline, not the stored OfflineMode value shown by the toggle.
  LockAccountButtons(Hestia::Instance()->IsOffline());
}

// Can be run again at any time after BindFields and the record pointers are in place, because it
// sets texts and adds no listeners. Start relies on this when it calls it a second time.
void Options::SetLocalization() {
  const Hermes& hermes = *Hermes::Instance();
  Hermes::SetLocalized(txtTitle, "HOME_BTN_SETTINGS");
  SetCaption(btnLanguage, hermes.GetString("SETTINGS_BTN_LANGUAGE"));
  SetCaption(btnAbout, hermes.GetString("SETTINGS_BTN_ABOUT"));
  SetCaption(btnSupport, hermes.GetString("SETTINGS_BTN_SUPPORT"));
  Hermes::SetLocalizedChild(toggleOffline, "Label", "SETTINGS_OFFLINE_MODE");
  Hermes::SetLocalizedChild(toggleNotifications, "Label", "SETTINGS_ENABLE_NOTIFICATIONS");
  Hermes::SetLocalized(txtMusic, "SETTINGS_MUSIC_VOL");
  Hermes::SetLocalized(txtSfx, "SETTINGS_SFX_VOL");
  Hermes::SetLocalized(txtLinkEmail, "SETTINGS_ACCOUNT_LINK_EMAIL_BTN");
  Hermes::SetLocalized(txtLinkGoogle, "SETTINGS_ACCOUNT_LINK_GOOGLE_BTN");
  Hermes::SetLocalized(txtLoginEmail, "SETTINGS_ACCOUNT_LOGIN_EMAIL_BTN");
  Hermes::SetLocalized(txtLoginGoogle, "SETTINGS_ACCOUNT_LOGIN_GOOGLE_BTN");
  // Link and sign-in buttons of one method share a status. Signed in by e-mail, both e-mail
  // buttons read SETTINGS_BTN_CONNECT and both Google buttons SETTINGS_BTN_DISCONNECT.
  SetCaption(btnLinkEmail, getStatus(LoginMethod::EMAIL_AND_PASSWORD));
  SetCaption(btnLoginEmail, getStatus(LoginMethod::EMAIL_AND_PASSWORD));
  SetCaption(btnLinkGoogle, getStatus(LoginMethod::GOOGLE_PLAY_GAME));
  SetCaption(btnLoginGoogle, getStatus(LoginMethod::GOOGLE_PLAY_GAME));
  // The hidden popups too: whatever opens next shows the language chosen now.
  if (popupLinked != nullptr) popupLinked->SetLocalization();
  if (popupLogin != nullptr) popupLogin->SetLocalization();
}

std::string Options::getStatus(LoginMethod lm) const {
  // The stored method alone proves nothing: StartGoogleAccount writes it before the sign-in has
  // been tried. Only together with IsLogin does it count as connected.
  const bool connected = dataCredential->LoginMethod() == lm && dataCredential->IsLogin();
  return Hermes::Instance()->GetString(connected ? "SETTINGS_BTN_CONNECT" : "SETTINGS_BTN_DISCONNECT");
}

void Options::OnSliderMusicChange(float value) {
  // AdjustVolume is passed no value, so the new volume goes into the record first.
  dataSettings->SetVolumeMusic(value);
  Hestia::Instance()->SaveDataSetting();
  vastion::Calliope::Instance()->AdjustVolume();
}

void Options::OnSliderSFXChange(float value) {
  dataSettings->SetVolumeSFX(value);
  Hestia::Instance()->SaveDataSetting();
  vastion::Calliope::Instance()->AdjustVolume();
}

void Options::OnOfflineToggle(bool isOn) {
  PlayClick();
  dataSettings->SetOfflineMode(isOn);
  Hestia::Instance()->SaveDataSetting();
  // Switching on keeps the player here with the account buttons locked. Switching off leaves the
  // screen instead, so the buttons are not unlocked on this path.
  if (isOn) {
    LockAccountButtons(true);
    return;
  }
  // First loading starts the game again, online: it signs in and fetches everything.
  Gaia::Instance()->GoToScene("FirstLoading");
}

void Options::OnNotificationsToggle(bool isOn) {
  PlayClick();
  dataSettings->SetEnablePushNotifications(isOn);
  Hestia::Instance()->SaveDataSetting();
  // Switched on, the next start schedules them again; off, nothing stays pending.
  if (!isOn) vastion::Iris::Instance()->CancelLocalNotifications(0);
}

void Options::OnEmailLink() {
  // An account that is already signed in gets no popup; the press ends here without a message.
  // OnEmailLogin keeps the same rule.
  if (dataCredential->IsLogin()) return;
  Gaia::Instance()->OpenPopup(std::string(GameVariables::POPUP_LINKED));
}

void Options::OnEmailLogin() {
  if (dataCredential->IsLogin()) return;
  Gaia::Instance()->OpenPopup(std::string(GameVariables::POPUP_LOGIN));
}

void Options::OnGoogleLink() { StartGoogleAccount(LoadingType::LOADING_LINKED_ACCOUNT); }

void Options::OnGoogleLogin() { StartGoogleAccount(LoadingType::LOADING_LOGIN_ACCOUNT); }

void Options::StartGoogleAccount(LoadingType loadingType) {
  PlayClick();
  // The click sounds even when signed in, but the stored method stays untouched then. Overwriting
  // it would make getStatus report the wrong method as connected.
  if (dataCredential->IsLogin()) return;
  dataCredential->SetLoginMethod(LoginMethod::GOOGLE_PLAY_GAME);
  Hestia::Instance()->SaveDataCredential();
  // The method and the loading type must both be in place before the scene changes, as the loading
  // screen takes its work from them.
  SharedData::Instance()->loadingType = loadingType;
  Gaia::Instance()->GoToScene("Loading");
}

void Options::LockAccountButtons(bool offline) {
  // Locked buttons stay visible and merely stop reacting; calling this with false makes them
  // usable again.
  for (engine::Button* button : {btnLinkEmail, btnLoginEmail, btnLinkGoogle, btnLoginGoogle}) {
    if (button != nullptr) button->interactable = !offline;
  }
}

}  // namespace pairly
