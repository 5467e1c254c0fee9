#include "Scripts/Popups/PopupIGM.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/GameVariables.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {
namespace {

using vastion::Gaia;
using vastion::Hestia;

// The label is searched for below the button; a button without a text in it stays as the layout
// drew it.
void Caption(engine::Button* button, const std::string& text) {
  if (button == nullptr) return;
  if (auto* label = button->element()->GetComponentInChildren<engine::Text>()) label->text = text;
}

// Stored at once and heard at once: the settings file keeps the volumes for the next run.
void ApplyVolumes(const GameContext& game) {
  game.hestia().SaveDataSetting();
  game.calliope().AdjustVolume();
}

}  // namespace

void PopupIGM::Awake() {
  engine::FieldBinder bind(*element(), "PopupIGM");
  sliderVolMusic = bind.Get<engine::Slider>("sliderVolMusic");
  sliderVolSfx = bind.Get<engine::Slider>("sliderVolSfx");
  txtMusic = bind.Get<engine::Text>("txtMusic");
  txtSfx = bind.Get<engine::Text>("txtSfx");
  btnResume = bind.Get<engine::Button>("btnResume");
  btnExit = bind.Get<engine::Button>("btnExit");

  const vastion::Hermes& hermes = Game().hermes();
  Caption(btnResume, hermes.GetString("POPUP_PAUSE_RESUME"));
  Caption(btnExit, hermes.GetString("POPUP_PAUSE_QUIT"));
  if (txtMusic != nullptr) txtMusic->text = hermes.GetString("SETTINGS_MUSIC_VOL");
  if (txtSfx != nullptr) txtSfx->text = hermes.GetString("SETTINGS_SFX_VOL");

  if (btnResume != nullptr) btnResume->onClick.AddListener([this] { Game().gaia().ClosePopup(); });
  if (btnExit != nullptr) btnExit->onClick.AddListener([this] { OnExitBtn(); });
  if (sliderVolMusic != nullptr) sliderVolMusic->onValueChanged.AddListener([this](float v) { OnSliderMusicChange(v); });
  if (sliderVolSfx != nullptr) sliderVolSfx->onValueChanged.AddListener([this](float v) { OnSliderSFXChange(v); });
}

void PopupIGM::OpenPopup() {
  const vastion::DataSettings& settings = Game().hestia().dataSettings;
  // Without notify: showing the stored value is no change to store again.
  if (sliderVolMusic != nullptr) sliderVolMusic->SetValueWithoutNotify(settings.VolumeMusic());
  if (sliderVolSfx != nullptr) sliderVolSfx->SetValueWithoutNotify(settings.VolumeSFX());
}

void PopupIGM::OnSliderMusicChange(float value) {
  Game().hestia().dataSettings.SetVolumeMusic(value);
  ApplyVolumes(Game());
}

void PopupIGM::OnSliderSFXChange(float value) {
  Game().hestia().dataSettings.SetVolumeSFX(value);
  ApplyVolumes(Game());
}

void PopupIGM::OnExitBtn() {
  Gaia& gaia = Game().gaia();
  gaia.ClosePopup();
  gaia.OpenPopup(std::string(GameVariables::POPUP_CONFIRMATION));
}

}  // namespace pairly
