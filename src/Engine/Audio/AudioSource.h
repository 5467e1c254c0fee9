#pragma once
// A sound source on an element: one clip, with volume and looping, played through the
// engine's audio device.
#include <string>

#include "Engine/Core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  // A source that goes (its screen unloaded) silences its voice, as a loop would play on otherwise.
  ~AudioSource() override;

  std::string clip;  // resource path, e.g. "sounds/click"
  bool loop = false;

  float volume() const { return m_volume; }
  void SetVolume(float volume);
  void Play();  // from the start
  void Stop();
  bool isPlaying() const;

  void DescribeAll(Description& out) const override;

 private:
  float m_volume = 1;
  int m_voice = 0;
};

}  // namespace engine
