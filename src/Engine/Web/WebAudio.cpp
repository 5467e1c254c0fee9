#include "Engine/Web/WebAudio.h"

#include "Engine/Web/WebPage.h"

namespace engine::web {

int WebAudio::Play(const std::string& clip, float volume, bool loop) { return pairly_sound_play(clip.c_str(), volume, loop ? 1 : 0); }
void WebAudio::Stop(int voice) { pairly_sound_stop(voice); }
void WebAudio::SetVolume(int voice, float volume) { pairly_sound_volume(voice, volume); }
bool WebAudio::IsPlaying(int voice) const { return pairly_sound_playing(voice) != 0; }

}  // namespace engine::web
