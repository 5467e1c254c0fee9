#pragma once
// Sound through the page's WebAudio: each clip (by resource path, "sfx/click") is fetched and
// decoded once by the page and played on a voice of its own. Until the player first touches
// the page the browser keeps sound off; the game plays on meanwhile.
#include "Engine/Audio/AudioDevice.h"

namespace engine::web {

class WebAudio final : public AudioDevice {
 public:
  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
};

}  // namespace engine::web
