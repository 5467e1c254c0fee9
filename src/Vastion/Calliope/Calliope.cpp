#include "Vastion/Calliope/Calliope.h"

#include "Vastion/Hestia/Hestia.h"

namespace vastion {
namespace {

const DataSettings& Settings(const Context& context) { return context.hestia().dataSettings; }

}  // namespace

void Calliope::Init(engine::AudioSource* music, const std::vector<engine::AudioSource*>& listsfx) {
  soundMusic = music;
  listSFX.assign(listsfx.begin(), listsfx.end());
  soundSFX = listSFX.empty() ? nullptr : listSFX.front();
}

void Calliope::AdjustVolume() {
  if (!soundMusic || !soundSFX) return;
  soundMusic->SetVolume(Settings(Framework()).VolumeMusic());
  soundSFX->SetVolume(Settings(Framework()).VolumeSFX());
}

void Calliope::PlayMusic() {
  if (wasPlay) return;
  if (engine::AudioSource* music = soundMusic.get()) {
    music->loop = true;
    music->Play();
  }
  wasPlay = true;
}

void Calliope::PlaySFX(int idx) {
  // The list is first loading's effects (the click, a pair found, a wrong pair); an index
  // outside it is a caller's error and keeps the last effect rather than reading past the list.
  if (!listSFX.empty() && idx >= 0 && static_cast<std::size_t>(idx) < listSFX.size()) soundSFX = listSFX[idx];
  engine::AudioSource* effect = soundSFX.get();
  if (effect == nullptr) return;
  effect->SetVolume(Settings(Framework()).VolumeSFX());
  effect->Play();
}

void Calliope::StopAll() {
  if (engine::AudioSource* music = soundMusic.get(); music != nullptr && music->isPlaying()) music->Stop();
  if (engine::AudioSource* effect = soundSFX.get(); effect != nullptr && effect->isPlaying()) effect->Stop();
}

}  // namespace vastion
