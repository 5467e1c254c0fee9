// Sound through SDL_mixer on SDL's dummy output, and the silent device when no output opens.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Engine.h"
#include "Engine/Sdl/SdlAudio.h"
#include "Engine/Sdl/SilentAudio.h"

namespace {

// An engine whose sound device is the one `Open` gave, for the clips' resource paths.
struct AudioRun {
  explicit AudioRun(const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    std::string reason;
    auto device = engine::sdl::SdlAudio::Open(reason);
    silent = dynamic_cast<engine::sdl::SilentAudio*>(device.get()) != nullptr;
    engine::EngineOptions options;
    options.app.contentPath = PAIRLY_CONTENT_DIR;
    options.audio = std::move(device);
    engine = std::make_unique<engine::Engine>(std::move(options));
  }
  engine::AudioDevice& audio() { return engine->audio(); }
  bool silent = false;
  std::unique_ptr<engine::Engine> engine;
};

TEST(SdlAudio, PlaysGeneratedClipsByResourcePathAndStopsThem) {
  AudioRun run("dummy");
  ASSERT_FALSE(run.silent);
  const int music = run.audio().Play("music/theme", 0.5f, true);
  const int click = run.audio().Play("sfx/click", 1.0f, false);
  EXPECT_TRUE(run.audio().IsPlaying(music));
  EXPECT_TRUE(run.audio().IsPlaying(click));
  run.audio().SetVolume(music, 0.2f);
  run.audio().Stop(music);
  EXPECT_FALSE(run.audio().IsPlaying(music));
  EXPECT_TRUE(run.audio().IsPlaying(click));  // stopping one voice leaves the others
}

TEST(SdlAudio, AMissingClipGivesAVoiceThatNeverPlays) {
  AudioRun run("dummy");
  const int voice = run.audio().Play("sfx/no_such_sound", 1.0f, true);
  EXPECT_GT(voice, 0);
  EXPECT_FALSE(run.audio().IsPlaying(voice));
  run.audio().Stop(voice);  // harmless
}

TEST(SdlAudio, WithoutAnOutputTheGamePlaysSilently) {
  AudioRun run("no-such-audio-driver");
  ASSERT_TRUE(run.silent);
  const int music = run.audio().Play("music/theme", 1.0f, true);
  const int click = run.audio().Play("sfx/click", 1.0f, false);
  EXPECT_TRUE(run.audio().IsPlaying(music));  // a loop plays until stopped, if only in silence
  EXPECT_FALSE(run.audio().IsPlaying(click));
  run.audio().Stop(music);
  EXPECT_FALSE(run.audio().IsPlaying(music));
}

}  // namespace
