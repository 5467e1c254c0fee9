#pragma once
// The sound output a backend provides. Sources ask it to play, stop and change volume;
// the headless device keeps a record of every such request instead of making sound.
#include <string>

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Returns a voice id (>0) for the clip now playing from its start.
  virtual int Play(const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
};

}  // namespace engine
