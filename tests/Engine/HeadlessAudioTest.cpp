// Sound sources on the headless recorder: what was played, stopped and at what volume.
#include <gmock/gmock.h>

#include "Engine/Audio/AudioSource.h"
#include "Engine/EngineTestFixture.h"

namespace enginetest {
namespace {

using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;
using ::testing::ElementsAre;

// Plays clips through a source and compares the recorder's events, each with its kind, clip,
// volume and loop flag, with what was asked for. The element belongs to no world, so frames serve
// only to move engine time on, and with it the end of a clip. The last test puts a source on a
// screen instead, to see it go with that screen.
class HeadlessAudioTest : public EngineTest {
 protected:
  // Declared before the source, which is created on it. Members of this class are destroyed before
  // the base fixture, so both are gone before the engine is.
  engine::Element element{"sfx"};
  engine::AudioSource& source = element.AddComponent<engine::AudioSource>();
};

TEST_F(HeadlessAudioTest, AClipPlaysForItsLengthOfEngineTime) {
  source.clip = "sfx/click";
  // Set before playing, the volume travels in the Play event and makes no event of its own.
  source.SetVolume(0.5f);
  source.Play();
  EXPECT_THAT(audio->events(), ElementsAre(AudioEvent{Kind::Play, "sfx/click", 0.5f, false}));
  EXPECT_TRUE(source.isPlaying());
  Frames(1, 0.2);
  EXPECT_TRUE(source.isPlaying());
  // The clip still plays at 0.2 s and is over at 0.3 s, so its length lies between the two.
  Frames(1, 0.1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(HeadlessAudioTest, ALoopPlaysUntilStopped) {
  source.clip = "music/theme";
  source.loop = true;
  source.Play();
  Frames(1, 600);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  // A second Stop finds nothing playing and records nothing.
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_THAT(audio->events(), ElementsAre(AudioEvent{Kind::Play, "music/theme", 1, true},
                                           AudioEvent{Kind::Stop, "music/theme", 1, true}));
}

TEST_F(HeadlessAudioTest, VolumeIsClampedAndReachesThePlayingVoice) {
  source.clip = "music/theme";
  source.Play();
  // 1.5 is clamped to 1, which is already the volume, yet a Volume event is still recorded. Events
  // carry the clamped value.
  source.SetVolume(1.5f);
  EXPECT_FLOAT_EQ(source.volume(), 1);
  source.SetVolume(-0.5f);
  EXPECT_FLOAT_EQ(source.volume(), 0);
  EXPECT_THAT(audio->events(), ElementsAre(AudioEvent{Kind::Play, "music/theme", 1, false},
                                           AudioEvent{Kind::Volume, "music/theme", 1, false},
                                           AudioEvent{Kind::Volume, "music/theme", 0, false}));
}

TEST_F(HeadlessAudioTest, PlayingAgainRestartsTheClip) {
  source.clip = "sfx/flip";
  source.Play();
  Frames(1, 0.2);
  // Playing again records a Stop for the old voice first and counts from zero, so the last check
  // comes 0.2 s into the clip, not 0.4 s.
  source.Play();
  Frames(1, 0.2);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_THAT(audio->events(), ElementsAre(AudioEvent{Kind::Play, "sfx/flip", 1, false},
                                           AudioEvent{Kind::Stop, "sfx/flip", 1, false},
                                           AudioEvent{Kind::Play, "sfx/flip", 1, false}));
}

TEST_F(HeadlessAudioTest, InspectionShowsTheSourcesState) {
  source.clip = "sfx/click";
  source.Play();
  engine::Description description;
  source.DescribeAll(description);
  EXPECT_THAT(description, ElementsAre(std::pair<std::string, std::string>("clip", "sfx/click"),
                                       std::pair<std::string, std::string>("volume", "1.00"),
                                       std::pair<std::string, std::string>("playing", "true")));
}

TEST_F(HeadlessAudioTest, ASourceThatGoesWithItsScreenStopsItsSound) {
  RegisterScreen("A", [](engine::Element& root) {
    engine::Element& music = root.AddChild("music");
    auto& theme = music.AddComponent<engine::AudioSource>();
    theme.clip = "music/theme";
    theme.loop = true;
    // The captured reference stays valid because the source and the probe sit on the same element.
    music.AddComponent<Probe>().onStart = [&theme](Probe&) { theme.Play(); };
  });
  RegisterScreen("B", nullptr);
  ShowScreen("A");
  Frames(1);
  ASSERT_THAT(audio->events(), ElementsAre(AudioEvent{Kind::Play, "music/theme", 1, true}));
  engine->LoadScene("B");
  // One frame is enough, since the old screen goes at the end of the frame that brings in the new
  // one. The Stop event comes without any call to Stop here.
  Frames(1);
  EXPECT_THAT(audio->events(), ElementsAre(AudioEvent{Kind::Play, "music/theme", 1, true},
                                           AudioEvent{Kind::Stop, "music/theme", 1, true}));
}

}  // namespace
}  // namespace enginetest
