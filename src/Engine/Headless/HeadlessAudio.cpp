/*
 * Plays no sound: it keeps a table of voices and a log of events, and works out from engine time
 * whether a voice still sounds.
 */
#include "Engine/Headless/HeadlessAudio.h"

#include "Engine/Time/Time.h"

namespace engine {

int HeadlessAudio::Play(const std::string& clip, float volume, bool loop) {
  const int voice = m_nextVoice++;
  m_voices[voice] = Voice{clip, loop, Time::time(), volume};
  m_events.push_back({AudioEvent::Kind::Play, clip, volume, loop});
  return voice;
}

void HeadlessAudio::Stop(int voice) {
  auto it = m_voices.find(voice);
  // An unknown or already stopped voice logs nothing; a one-shot that has run out is still in the
  // table, so stopping it does.
  if (it == m_voices.end()) return;
  m_events.push_back({AudioEvent::Kind::Stop, it->second.clip, it->second.volume, it->second.loop});
  m_voices.erase(it);
}

void HeadlessAudio::SetVolume(int voice, float volume) {
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return;
  it->second.volume = volume;
  m_events.push_back({AudioEvent::Kind::Volume, it->second.clip, volume, it->second.loop});
}

bool HeadlessAudio::IsPlaying(int voice) const {
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return false;
  // A loop lasts until Stop.
  return it->second.loop || Time::time() - it->second.startedAt < clipSeconds;
}

}  // namespace engine
