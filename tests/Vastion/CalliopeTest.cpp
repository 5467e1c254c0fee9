#include "Vastion/Calliope/Calliope.h"

#include "Engine/Headless/HeadlessAudio.h"
#include "Support/FrameworkFixture.h"
#include "Vastion/Hestia/Hestia.h"

namespace vastion {
namespace {

using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;

class CalliopeTest : public testsupport::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    auto& sources = engine->world().AttachRoot(std::make_unique<engine::Element>("sounds"));
    music = &sources.AddChild("music").AddComponent<engine::AudioSource>();
    music->clip = "music/theme";
    click = &sources.AddChild("click").AddComponent<engine::AudioSource>();
    click->clip = "sfx/click";
    framework->hestia().dataSettings.SetVolumeMusic(0.8f);
    framework->hestia().dataSettings.SetVolumeSFX(0.5f);
    calliope = &framework->calliope();
    calliope->Init(music, {click});
  }
  std::vector<AudioEvent> Events(Kind kind) const {
    std::vector<AudioEvent> found;
    for (const auto& event : sound->events()) {
      if (event.kind == kind) found.push_back(event);
    }
    return found;
  }

  Calliope* calliope = nullptr;
  engine::AudioSource* music = nullptr;
  engine::AudioSource* click = nullptr;
};

TEST_F(CalliopeTest, MusicStartsOnceAndLoops) {
  calliope->PlayMusic();
  calliope->PlayMusic();
  const auto plays = Events(Kind::Play);
  // The second PlayMusic must add no event while the music is playing. The assertion also guards
  // plays[0] below against an empty list.
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "music/theme");
  EXPECT_TRUE(plays[0].loop);
  Advance(10);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(CalliopeTest, ClickPlaysAtTheCurrentEffectsVolumeWithoutAdjusting) {
  framework->hestia().dataSettings.SetVolumeSFX(0.25f);
  calliope->PlaySFX(0);
  const auto plays = Events(Kind::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "sfx/click");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);
}

TEST_F(CalliopeTest, AdjustVolumeChangesTheMusicWhilePlaying) {
  calliope->PlayMusic();
  framework->hestia().dataSettings.SetVolumeMusic(0.3f);
  calliope->AdjustVolume();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume(), 0.3f);
  const auto changes = Events(Kind::Volume);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().clip, "music/theme");
  EXPECT_FLOAT_EQ(changes.back().volume, 0.3f);
}

TEST_F(CalliopeTest, StopAllThenPlayMusicLeavesTheMusicStopped) {
  calliope->PlayMusic();
  calliope->StopAll();
  calliope->PlayMusic();
  EXPECT_FALSE(music->isPlaying());
  // One Play from before StopAll and one Stop: the later PlayMusic did not start the source again.
  EXPECT_EQ(Events(Kind::Play).size(), 1u);
  EXPECT_EQ(Events(Kind::Stop).size(), 1u);
}

TEST_F(CalliopeTest, MissingSourcesAreSkipped) {
  // This second Init replaces the sources from SetUp, so index 0 now lies outside an empty list.
  calliope->Init(nullptr, {});
  calliope->PlayMusic();
  calliope->PlaySFX(0);
  calliope->AdjustVolume();
  calliope->StopAll();
  EXPECT_TRUE(sound->events().empty());
}

}  // namespace
}  // namespace vastion
