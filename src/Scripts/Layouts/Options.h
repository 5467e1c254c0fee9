#pragma once
// The options screen ("Settings"): the device settings — volumes, offline mode, reminders,
// the board's accessibility choices, interface language — and the account controls: which
// account the player plays on and how it is reached, and buttons named after what they do,
// which hand the operation itself to the loading screen (a switch to another account only
// after the player has read what it does to this one). It also leads to the about, support
// and (in cheat builds) cheats screens.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"
#include "Scripts/EnumsGame.h"
#include "Scripts/GameBehaviour.h"
#include "Scripts/Popups/PopupLanguage.h"
#include "Scripts/AccountNotice.h"
#include "Scripts/Popups/PopupAccountSwitch.h"
#include "Scripts/Popups/PopupLogin.h"
#include "Vastion/Enums.h"
#include "Vastion/Gaia/Base/LayoutBase.h"
#include "Vastion/Hestia/Base/DataCredential.h"
#include "Vastion/Hestia/Base/DataSettings.h"

namespace pairly {

class Options : public GameScreen {
 public:
  PopupLanguage* popupLanguage = nullptr;
  PopupLogin* popupLinked = nullptr;
  PopupLogin* popupLogin = nullptr;
  PopupAccountSwitch* popupAccountSwitch = nullptr;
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
  engine::Button* btnLoginDevice = nullptr;
  engine::Slider* sliderVolMusic = nullptr;
  engine::Slider* sliderVolSfx = nullptr;
  engine::Toggle* toggleOffline = nullptr;
  engine::Toggle* toggleNotifications = nullptr;
  engine::Toggle* toggleMoreTime = nullptr;
  engine::Toggle* toggleReduceMotion = nullptr;
  engine::Toggle* toggleColourBlind = nullptr;
  engine::Text* txtMusic = nullptr;
  engine::Text* txtSfx = nullptr;
  // Which account the player plays on; which e-mail and whether game services reach it.
  engine::Text* txtAccount = nullptr;
  engine::Text* txtLinkEmail = nullptr;
  engine::Text* txtLinkGoogle = nullptr;
  // Says what just happened on this screen (back online).
  engine::Text* txtNotice = nullptr;

  // The records of the device, as first loading left them.
  vastion::DataSettings* dataSettings = nullptr;
  vastion::DataCredential* dataCredential = nullptr;

  void Awake() override;
  void Start() override;

  // Every text of the screen and of its popups, in the current language.
  void SetLocalization();
  // Whether the service's record of the account has been read since the screen opened.
  bool AccountRead() const { return m_accountRead; }

  void OnSliderMusicChange(float value);
  void OnSliderSFXChange(float value);
  void OnOfflineToggle(bool isOn);
  void OnNotificationsToggle(bool isOn);
  void OnEmailLink();
  void OnEmailLogin();
  void OnGoogleLink();
  void OnGoogleLogin();
  void OnDeviceLogin();

 private:
  void BindFields();
  void BindActions();
  // The game-services account operations: the loading screen runs them.
  void StartGoogleAccount(EnumsGame::LoadingType loadingType);
  // Reads the service's record of the account (its linked sign-ins), then shows it.
  engine::Task ReadAccount();
  // The account lines and which account buttons can act: offline none; a sign-in already
  // linked to this account is neither linked again nor signed in with.
  void ShowAccount();
  void BindToggle(engine::Toggle* toggle, void (vastion::DataSettings::*set)(bool)) const;
  bool m_accountRead = false;
};

}  // namespace pairly
