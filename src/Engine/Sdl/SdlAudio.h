#pragma once
// Sound through SDL_mixer: each clip (a WAV or OGG file by resource path, "sfx/click") is read
// once and played on a free mixer channel. Open gives the silent device instead when the
// machine has no sound output, so the game plays on without sound.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Sdl/SdlHandles.h"

namespace engine::sdl {

class SdlAudio final : public AudioDevice {
  struct OpenedToken {};

 public:
  explicit SdlAudio(OpenedToken);
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio() override;

  // The mixer, or the silent device (with `reason` saying why) when no output opens.
  static std::unique_ptr<AudioDevice> Open(std::string& reason);

  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

 private:
  Mix_Chunk* Clip(const std::string& clip);
  // The channel `voice` still plays on, or -1 when the channel has moved on to another voice.
  int ChannelOf(int voice) const;

  std::map<std::string, ChunkHandle> m_clips;
  std::vector<int> m_channelVoice;  // the voice each channel plays, 0 for none
  int m_nextVoice = 1;
};

}  // namespace engine::sdl
