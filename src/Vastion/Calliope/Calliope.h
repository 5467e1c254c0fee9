#pragma once
// The audio manager: one looping music track and the sound effects (index 0 is the button
// click used everywhere; the board's pair found and wrong pair follow), at the two volumes of
// the device settings.
#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Ref.h"
#include "Vastion/Context.h"

namespace vastion {

class Calliope : public ContextBehaviour {
 public:
  engine::Ref<engine::AudioSource> soundMusic;
  std::vector<engine::Ref<engine::AudioSource>> listSFX;
  engine::Ref<engine::AudioSource> soundSFX;

  void Init(engine::AudioSource* music, const std::vector<engine::AudioSource*>& listsfx);
  void AdjustVolume();
  void PlayMusic();
  void PlaySFX(int idx);
  void StopAll();

 private:
  bool wasPlay = false;
};

}  // namespace vastion
