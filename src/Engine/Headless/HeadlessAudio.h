#pragma once
// The audio device of headless runs: no sound, a record of what was asked. A clip that does
// not loop counts as playing for `clipSeconds` of engine time.
#include <map>
#include <string>
#include <vector>

#include "Engine/Audio/AudioDevice.h"

namespace engine {

struct AudioEvent {
  enum class Kind { Play, Stop, Volume } kind;
  std::string clip;
  float volume = 0;
  bool loop = false;
  friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};

class HeadlessAudio final : public AudioDevice {
 public:
  double clipSeconds = 0.25;

  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

  const std::vector<AudioEvent>& events() const { return m_events; }
  void ClearEvents() { m_events.clear(); }

 private:
  struct Voice {
    std::string clip;
    bool loop;
    double startedAt;
    float volume;
  };
  std::map<int, Voice> m_voices;
  std::vector<AudioEvent> m_events;
  int m_nextVoice = 1;
};

}  // namespace engine
