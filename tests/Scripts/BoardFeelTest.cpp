// How the board answers a move: the cue on a pair found and on a wrong pair (seen headless in
// the tree), their sounds, the turn-back wait in each kind of match with and without "more time
// to look", less motion, and the colour-blind-safe faces.
#include "Scripts/MatchFixture.h"

namespace pairly {
namespace {

using EnumsGame::GameType;
using testing::MatchFixture;

// The picture a slot shows while face down. Comparing a slot's shown picture with it tells whether
// the card has turned back.
const std::string Back = "back_cards/back_card";

class BoardFeelTest : public MatchFixture {
 protected:
  vastion::DataSettings& Settings() { return context->hestia().dataSettings; }
  std::string Tree() {
    output.str("");
    driver->PrintTree();
    return output.str();
  }
  // The tree line of a slot.
  std::string LineOf(int index) {
    const std::string tree = Tree();
    const std::string name = "  " + SlotName(index) + " ";
    const auto at = tree.find(name);
    if (at == std::string::npos) return "";
    return tree.substr(at, tree.find('\n', at) - at);
  }
  int Plays(const std::string& clip) const {
    int count = 0;
    for (const auto& event : sound->events()) count += event.kind == engine::AudioEvent::Kind::Play && event.clip == clip;
    return count;
  }
  void StartFor(GameType type) {
    StartMatch(type, MissionOf(5, 2.0f), 5);
    if (type == GameType::TUTORIAL_GAME) Play("tap popupTutorial/btnPlay");
  }
};

TEST_F(BoardFeelTest, AWrongPairShowsWrongUntilItTurnsBackAndAFoundPairStaysMatched) {
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
  const int first = 0;
  const int stranger = StrangerOf(first);
  TapSlot(first);
  EXPECT_EQ(LineOf(first).find("feedback"), std::string::npos) << "one card is no attempt yet";
  TapSlot(stranger);
  EXPECT_NE(LineOf(first).find("feedback=\"wrong\""), std::string::npos) << LineOf(first);
  EXPECT_NE(LineOf(stranger).find("feedback=\"wrong\""), std::string::npos);
  EXPECT_EQ(Slots()[first]->Feedback(), engine::Feedback::Cue::Miss);
  // Just past the 0.4 seconds a wrong pair stays up in free mode without more time.
  Advance(0.45);
  EXPECT_EQ(Shown(first), Back);
  EXPECT_EQ(LineOf(first).find("feedback"), std::string::npos) << LineOf(first);

  const int partner = PartnerOf(first);
  TapSlot(first);
  TapSlot(partner);
  Advance(0.45);
  EXPECT_NE(LineOf(first).find("feedback=\"matched\""), std::string::npos) << LineOf(first);
  EXPECT_NE(LineOf(partner).find("feedback=\"matched\""), std::string::npos);
  // A later wrong pair leaves the found one as it was.
  int a = 1;
  while (a == partner) ++a;
  // Neither a nor b may belong to the found pair, nor may they match each other. With partner 1, a
  // is 2 and b starts at 3, moving on to 4 if 3 is a's partner. Ten cards leave room for this in
  // any deal.
  int b = a + 1;
  while (b == partner || b == PartnerOf(a)) ++b;
  TapSlot(a);
  TapSlot(b);
  EXPECT_NE(LineOf(a).find("feedback=\"wrong\""), std::string::npos);
  Advance(0.45);
  EXPECT_NE(LineOf(first).find("feedback=\"matched\""), std::string::npos);
}

TEST_F(BoardFeelTest, APairFoundAndAWrongPairEachHaveTheirOwnSound) {
  StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
  TapSlot(0);
  TapSlot(StrangerOf(0));
  EXPECT_EQ(Plays("sfx/miss"), 1);
  EXPECT_EQ(Plays("sfx/pair"), 0);
  // The board takes no flip while a wrong pair is up, so the wait has to run out before the next
  // taps.
  Advance(0.45);
  TapSlot(0);
  TapSlot(PartnerOf(0));
  EXPECT_EQ(Plays("sfx/pair"), 1);
  // Still one from the wrong pair before: finding a pair added no miss.
  EXPECT_EQ(Plays("sfx/miss"), 1);
}

TEST_F(BoardFeelTest, FirstLoadingGivesTheAudioManagerTheBoardsSoundsWhereTheBoardPlaysThem) {
  engine->LoadScene("FirstLoading");
  Frames(2);
  const auto& effects = context->calliope().listSFX;
  ASSERT_GT(effects.size(), static_cast<std::size_t>(APCampaign::SfxWrongPair));
  EXPECT_EQ(effects[0]->clip, "sfx/click");
  EXPECT_EQ(effects[APCampaign::SfxPairFound]->clip, "sfx/pair");
  EXPECT_EQ(effects[APCampaign::SfxWrongPair]->clip, "sfx/miss");
}

TEST_F(BoardFeelTest, OnlyFreeModeWaitsLongerAndOnlyWhenMoreTimeIsChosen) {
  struct Case {
    GameType type;
    bool moreTime;
    float wait;
  };
  // The other kinds of match run with the setting on, the one case in which it could wrongly
  // lengthen their wait.
  const Case cases[] = {{GameType::FREE_MODE_GAME, false, 0.4f},       {GameType::FREE_MODE_GAME, true, 1.2f},
                        {GameType::CAMPAIGN_GAME, true, 0.4f},         {GameType::EVENT_GAME_TLE, true, 0.4f},
                        {GameType::EVENT_GAME_SEASONAL, true, 0.4f},   {GameType::TUTORIAL_GAME, true, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.moreTime ? " with more time" : ""));
    Settings().SetMoreTimeToLook(c.moreTime);
    StartFor(c.type);
    EXPECT_FLOAT_EQ(Board().TimeDelayToFlip(), c.wait);
    const int first = 0;
    const int stranger = StrangerOf(first);
    TapSlot(first);
    TapSlot(stranger);
    // Looks on both sides of the wait: at 0.35 and 0.45 seconds for 0.4, at 1.15 and 1.25 for 1.2.
    Advance(c.wait - 0.05);
    EXPECT_NE(Shown(first), Back) << "turned back early";
    EXPECT_FALSE(Board().CanFlip());
    Advance(0.1);
    EXPECT_EQ(Shown(first), Back);
    EXPECT_EQ(Shown(stranger), Back);
    EXPECT_TRUE(Board().CanFlip());
  }
}

TEST_F(BoardFeelTest, LessMotionIsOnEverySlotOfTheBoardWhenChosen) {
  for (const bool reduce : {false, true}) {
    Settings().SetReduceMotion(reduce);
    StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
    // Five pairs fill slots 0 to 9.
    for (int i = 0; i < 10; ++i) {
      const auto* feedback = Slots()[static_cast<std::size_t>(i)]->element()->GetComponent<engine::Feedback>();
      ASSERT_NE(feedback, nullptr);
      EXPECT_EQ(feedback->reduceMotion, reduce) << i;
    }
  }
}

TEST_F(BoardFeelTest, TheColourBlindSafeFacesAreDealtWhenChosen) {
  for (const bool distinct : {false, true}) {
    Settings().SetColourBlindFaces(distinct);
    const std::string folder = distinct ? "cards_cb/" : "cards/";
    StartMatch(GameType::FREE_MODE_GAME, MissionOf(5));
    // A result of 0 means the path begins with the folder. "cards_cb/" does not begin with
    // "cards/", so neither set passes for the other.
    for (const Card& card : Match().GetCardsObject()) EXPECT_EQ(card.frontCard.rfind(folder, 0), 0u) << card.frontCard;
    Match().TutorialStuff();
    EXPECT_EQ(Match().GetCardsObject()[0].frontCard, folder + "animal3");
  }
}

}  // namespace
}  // namespace pairly
