/*
 * Plays one clip through the current engine's audio device, holding the voice id of the latest
 * Play; zero means there is no voice to stop, adjust or query.
 */
#include "Engine/Audio/AudioSource.h"

#include <algorithm>
#include <cstdio>

#include "Engine/Engine.h"

namespace engine {

AudioSource::~AudioSource() {
  // The engine may already be gone when the source is destroyed.
  if (m_voice != 0 && Engine::HasCurrent()) Engine::Current().audio().Stop(m_voice);
}

void AudioSource::SetVolume(float volume) {
  m_volume = std::clamp(volume, 0.0f, 1.0f);
  if (m_voice != 0) Engine::Current().audio().SetVolume(m_voice, m_volume);
}

void AudioSource::Play() {
  AudioDevice& device = Engine::Current().audio();
  // The old id is about to be overwritten, after which that voice could no longer be stopped.
  if (m_voice != 0) device.Stop(m_voice);
  m_voice = device.Play(clip, m_volume, loop);
}

void AudioSource::Stop() {
  if (m_voice == 0) return;
  Engine::Current().audio().Stop(m_voice);
  m_voice = 0;
}

bool AudioSource::isPlaying() const { return m_voice != 0 && Engine::Current().audio().IsPlaying(m_voice); }

void AudioSource::DescribeAll(Description& out) const {
  char volume[16];
  std::snprintf(volume, sizeof volume, "%.2f", static_cast<double>(m_volume));
  out.emplace_back("clip", clip);
  out.emplace_back("volume", volume);
  out.emplace_back("playing", isPlaying() ? "true" : "false");
}

}  // namespace engine
