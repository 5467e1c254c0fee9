#pragma once
// The pause menu of the match board: the two volume sliders, Resume, and Quit (which asks
// for confirmation first).
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

class PopupIGM : public GamePopup {
 public:
  engine::Slider* sliderVolMusic = nullptr;
  engine::Slider* sliderVolSfx = nullptr;
  engine::Text* txtMusic = nullptr;
  engine::Text* txtSfx = nullptr;
  engine::Button* btnResume = nullptr;
  engine::Button* btnExit = nullptr;

  void Awake() override;
  // The sliders show the stored volumes.
  void OpenPopup() override;
  void ClosePopup() override {}

  void OnSliderMusicChange(float value);
  void OnSliderSFXChange(float value);
  void OnExitBtn();
};

}  // namespace pairly
