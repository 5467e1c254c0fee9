/*
 * Hands out increasing voice numbers and remembers only looping ones, which Stop removes.
 */
#include "Engine/Sdl/SilentAudio.h"

namespace engine::sdl {

int SilentAudio::Play(const std::string& clip, float volume, bool loop) {
  (void)clip, (void)volume;
  const int voice = m_nextVoice++;
  if (loop) m_looping.insert(voice);
  return voice;
}

}  // namespace engine::sdl
