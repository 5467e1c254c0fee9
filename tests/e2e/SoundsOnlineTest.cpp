// The game's sounds through the real screens: the music and the effects set up by first loading
// go on sounding in every screen after it — the click of the menus, the board's pair found and
// wrong pair, the music at the stored volume that the options' slider changes at once — and a
// first loading shown again (leaving offline mode) neither silences nor doubles them.
#include "Engine/Headless/HeadlessAudio.h"
#include "Engine/Ui/Slider.h"
#include "Scripts/Layouts/APCampaign.h"
#include "Vastion/Hestia/Hestia.h"
#include "e2e/OnlineGame.h"

namespace pairly {
namespace {

using Kind = engine::AudioEvent::Kind;

constexpr const char* Music = "music/theme";

class SoundsOnlineTest : public e2e::OnlineGameTest {
 protected:
  const engine::HeadlessAudio& Device() const { return dynamic_cast<const engine::HeadlessAudio&>(engine->audio()); }
  std::size_t Count(Kind kind, const std::string& clip) const {
    std::size_t count = 0;
    for (const auto& event : Device().events()) count += event.kind == kind && event.clip == clip;
    return count;
  }
  // The music voices sounding now: a loop plays until it is stopped.
  std::size_t MusicPlaying() const { return Count(Kind::Play, Music) - Count(Kind::Stop, Music); }
  // The volume the music voice was last started or set at.
  float MusicVolume() const {
    float volume = -1;
    for (const auto& event : Device().events()) {
      if (event.clip == Music && event.kind != Kind::Stop) volume = event.volume;
    }
    return volume;
  }
  // What `commands` made sound.
  std::size_t Plays(const std::string& clip, const std::string& commands) {
    const std::size_t before = Count(Kind::Play, clip);
    Play(commands);
    return Count(Kind::Play, clip) - before;
  }

  // On the board of the first mission: a wrong pair, then a pair found.
  void ExpectTheBoardsSounds() {
    Play("tap btnCampaign\nwait-screen Campaign\ntap UIlevel1\nwait-popup POPUP_START_MISSION");
    Play("tap popupStart/btnPlay\nwait-screen APCampaign");
    const APCampaign& board = *engine->world().FindComponent<APCampaign>();
    const std::string partner = board.cards[0]->pairNameCard.substr(4);
    const std::string stranger = partner == "1" ? "2" : "1";
    EXPECT_EQ(Plays("sfx/miss", "tap cards[0]\ntap cards[" + stranger + "]"), 1u);
    Advance(0.5);
    EXPECT_EQ(Plays("sfx/pair", "tap cards[0]\ntap cards[" + partner + "]"), 1u);
  }
  // Moves the options' music slider to `volume` and gives the music's volume right after.
  float SlideMusicTo(float volume) {
    Play("slide sliderVolMusic " + std::to_string(volume) + "\nframes 1");
    return MusicVolume();
  }
};

TEST_F(SoundsOnlineTest, TheSoundsOfFirstLoadingPlayInEveryScreenAfterIt) {
  FirstStart();
  EXPECT_EQ(MusicPlaying(), 1u);
  EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);  // the stored volume of a new device
  EXPECT_EQ(Plays("sfx/click", "tap btnSettings\nwait-screen Settings"), 1u);
  EXPECT_FLOAT_EQ(SlideMusicTo(0.3f), 0.3f);
  EXPECT_EQ(MusicPlaying(), 1u);
  Play("back\nwait-screen Home");

  Restart();  // the stored volume plays from the start
  EXPECT_EQ(MusicPlaying(), 1u);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.3f);
  ExpectTheBoardsSounds();
}

TEST_F(SoundsOnlineTest, FirstLoadingShownAgainKeepsOneSetOfSoundsThatStillAnswers) {
  FirstStart();
  Play("tap btnSettings\nwait-screen Settings\ntap toggleOffline\nframes 2");
  Play("tap toggleOffline\nwait-screen FirstLoading\nwait-screen Settings\nback\nwait-screen Home");
  EXPECT_EQ(MusicPlaying(), 1u);
  EXPECT_EQ(engine->world().FindAll("sounds/music").size(), 1u);
  EXPECT_EQ(Plays("sfx/click", "tap btnSettings\nwait-screen Settings"), 1u);
  EXPECT_FLOAT_EQ(SlideMusicTo(0.6f), 0.6f);  // the slider reaches the music that sounds
  EXPECT_FLOAT_EQ(context->hestia().dataSettings.VolumeMusic(), 0.6f);
  EXPECT_EQ(MusicPlaying(), 1u);
  Play("back\nwait-screen Home");
  ExpectTheBoardsSounds();
}

}  // namespace
}  // namespace pairly
