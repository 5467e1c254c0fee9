/*
 * Plays clips on SDL_mixer channels and hands out voice numbers, each used for one Play call. Play
 * finds the clip in a cache or loads it, takes a free channel and records the voice there. The
 * other calls look the voice up again, so an old number cannot affect a later sound on the same
 * channel.
 */
#include "Engine/Sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Engine/Resources/Resources.h"
#include "Engine/Sdl/SilentAudio.h"

namespace engine::sdl {
namespace {

constexpr int Channels = 16;

// Out-of-range volumes are clamped first; 0.5 becomes 64 of the mixer's 128.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// Each failure undoes what had already started, so the silent device leaves no audio subsystem
// open.
std::unique_ptr<AudioDevice> SdlAudio::Open(std::string& reason) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return std::make_unique<SilentAudio>();
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    reason = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<SilentAudio>();
  }
  return std::make_unique<SdlAudio>(OpenedToken{});
}

// Sized by the number of channels the mixer reports, since a channel number is used as the index.
SdlAudio::SdlAudio(OpenedToken) : m_channelVoice(static_cast<std::size_t>(Mix_AllocateChannels(Channels)), 0) {}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  // Chunks must be freed while the mixer is open; left to the member's own destruction they would
  // go after Mix_CloseAudio.
  m_clips.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Clip(const std::string& clip) {
  if (auto it = m_clips.find(clip); it != m_clips.end()) return it->second.get();
  std::string file = Resources::SoundFile(clip);
  if (!std::filesystem::exists(file)) {
    // A clip may also ship compressed.
    const std::string ogg = std::filesystem::path(file).replace_extension(".ogg").string();
    if (std::filesystem::exists(ogg)) file = ogg;
  }
  ChunkHandle chunk(Mix_LoadWAV(file.c_str()));
  if (!chunk) std::fprintf(stderr, "pairly: no sound for \"%s\" (%s)\n", clip.c_str(), Mix_GetError());
  // A missing clip is remembered too, so it is looked for once.
  return m_clips.emplace(clip, std::move(chunk)).first->second.get();
}

int SdlAudio::ChannelOf(int voice) const {
  const auto it = std::find(m_channelVoice.begin(), m_channelVoice.end(), voice);
  return it == m_channelVoice.end() ? -1 : static_cast<int>(it - m_channelVoice.begin());
}

int SdlAudio::Play(const std::string& clip, float volume, bool loop) {
  // A number is used up even when nothing plays; later calls then find no channel for it.
  const int voice = m_nextVoice++;
  Mix_Chunk* chunk = Clip(clip);
  if (chunk == nullptr) return voice;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || static_cast<std::size_t>(channel) >= m_channelVoice.size()) return voice;
  Mix_Volume(channel, MixerVolume(volume));
  // Replaces the finished voice: if voice 3 ended here and voice 9 takes over, Stop(3) does
  // nothing.
  m_channelVoice[static_cast<std::size_t>(channel)] = voice;
  return voice;
}

void SdlAudio::Stop(int voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  m_channelVoice[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudio::SetVolume(int voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

bool SdlAudio::IsPlaying(int voice) const {
  const int channel = ChannelOf(voice);
  // A voice stays recorded after its sound ends by itself, so the mixer must be asked too.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine::sdl
