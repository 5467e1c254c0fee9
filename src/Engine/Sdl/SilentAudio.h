#pragma once
// The sound device of a machine that has none: every request is taken and nothing is heard.
// A looping clip counts as playing until stopped; a single shot has ended at once.
#include <set>
#include <string>

#include "Engine/Audio/AudioDevice.h"

namespace engine::sdl {

class SilentAudio final : public AudioDevice {
 public:
  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override { m_looping.erase(voice); }
  void SetVolume(int voice, float volume) override { (void)voice, (void)volume; }
  bool IsPlaying(int voice) const override { return m_looping.contains(voice); }

 private:
  std::set<int> m_looping;
  int m_nextVoice = 1;
};

}  // namespace engine::sdl
