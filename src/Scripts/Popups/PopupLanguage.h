#pragma once
// The language chooser of the options screen: one toggle per interface language; saving
// switches the whole interface at once and keeps the choice for the next start.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Enums.h"
#include "Vastion/Gaia/Base/PopupBase.h"
#include "Vastion/Hestia/Base/DataSettings.h"

namespace pairly {

class Options;

class PopupLanguage : public GamePopup {
 public:
  // The options screen under the popup, whose texts change with the language.
  Options* mainCam = nullptr;
  engine::Text* txtTitle = nullptr;
  engine::Button* btnSave = nullptr;
  engine::Button* btnClose = nullptr;
  engine::Toggle* rbEN = nullptr;
  engine::Toggle* rbIN = nullptr;
  engine::Toggle* rbIT = nullptr;
  engine::Toggle* rbSP = nullptr;
  vastion::Enums::Language selectedLanguage = vastion::Enums::Language::ENGLISH;
  vastion::DataSettings* dataSettings = nullptr;

  void Awake() override;
  // Shows the stored language chosen, whatever was clicked before and not saved.
  void OpenPopup() override;
  void ClosePopup() override {}

  void SetLocalization();
  void UpdateUILanguage(vastion::Enums::Language lang);
  void OnSaveLanguage();
};

}  // namespace pairly
