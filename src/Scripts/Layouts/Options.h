#pragma once
// The options screen ("Settings"): the device settings — volumes, offline mode, reminders,
// interface language — and the account controls, which record the chosen sign-in method and
// hand the operation itself to the loading screen. It also leads to the about, support and
// (in cheat builds) cheats screens.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"
#include "Scripts/EnumsGame.h"
#include "Scripts/Popups/PopupLanguage.h"
#include "Scripts/Popups/PopupLogin.h"
#include "Vastion/Enums.h"
#include "Vastion/Gaia/Base/LayoutBase.h"
#include "Vastion/Hestia/Base/DataCredential.h"
#include "Vastion/Hestia/Base/DataSettings.h"

namespace pairly {

class Options : public vastion::LayoutBase {
 public:
  PopupLanguage* popupLanguage = nullptr;
  PopupLogin* popupLinked = nullptr;
  PopupLogin* popupLogin = nullptr;
  engine::Element* panelEmail = nullptr;
  engine::Text* txtTitle = nullptr;
  engine::Button* btnBack = nullptr;
  engine::Button* btnCheats = nullptr;
  engine::Button* btnLanguage = nullptr;
  engine::Button* btnAbout = nullptr;
  engine::Button* btnSupport = nullptr;
  engine::Button* btnLinkEmail = nullptr;
  engine::Button* btnLoginEmail = nullptr;
  engine::Button* btnLinkGoogle = nullptr;
  engine::Button* btnLoginGoogle = nullptr;
  engine::Slider* sliderVolMusic = nullptr;
  engine::Slider* sliderVolSfx = nullptr;
  engine::Toggle* toggleOffline = nullptr;
  engine::Toggle* toggleNotifications = nullptr;
  engine::Text* txtMusic = nullptr;
  engine::Text* txtSfx = nullptr;
  engine::Text* txtLinkEmail = nullptr;
  engine::Text* txtLinkGoogle = nullptr;
  engine::Text* txtLoginEmail = nullptr;
  engine::Text* txtLoginGoogle = nullptr;

  // The records of the device, as first loading left them.
  vastion::DataSettings* dataSettings = nullptr;
  vastion::DataCredential* dataCredential = nullptr;

  void Awake() override;
  void Start() override;

  // Every text of the screen and of its popups, in the current language.
  void SetLocalization();
  // The caption of an account button: whether `lm` is the method that has signed in.
  std::string getStatus(vastion::Enums::LoginMethod lm) const;

  void OnSliderMusicChange(float value);
  void OnSliderSFXChange(float value);
  void OnOfflineToggle(bool isOn);
  void OnNotificationsToggle(bool isOn);
  void OnEmailLink();
  void OnEmailLogin();
  void OnGoogleLink();
  void OnGoogleLogin();

 private:
  void BindFields();
  void BindActions();
  // The game-services account operations: stored method, then the loading screen runs them.
  void StartGoogleAccount(EnumsGame::LoadingType loadingType);
  // Offline there is no service to link to or sign in with.
  void LockAccountButtons(bool offline);
};

}  // namespace pairly
