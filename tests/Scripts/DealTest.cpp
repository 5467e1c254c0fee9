// The deal: which positions pair up and which faces they get, drawn from the engine's shared
// generator; and the fixed tutorial board.
#include <map>
#include <set>

#include "Deal/Board.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Support/GameEngineFixture.h"

namespace pairly {
namespace {

using EnumsGame::BackCardImage;
using EnumsGame::BackgroundAPImage;

class DealTest : public testsupport::GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    context->save().playerData.SetBackCard(BackCardImage::BC_DEFAULT);
  }
  ActionPhaseManager& Manager() { return context->actionPhase(); }
  const std::vector<Card>& Deal(int pairs, std::uint64_t seed) {
    engine->random().Seed(seed);
    Manager().CreateCards(pairs);
    Manager().PairingCards(pairs);
    return Manager().GetCardsObject();
  }
  static int IndexOf(const std::string& nameCard) { return std::stoi(nameCard.substr(4)); }
};

// Every card is named by its position, has exactly one partner that names it back, and shares
// its face with that partner only; the faces are the shipped ones, none used twice.
void ExpectSoundDeal(const std::vector<Card>& cards, int pairs, const std::string& back) {
  ASSERT_EQ(cards.size(), static_cast<std::size_t>(2 * pairs));
  const auto faces = ActionPhaseManager::FaceNames();
  const std::set<std::string> shipped(faces.begin(), faces.end());
  std::map<std::string, int> useOfFace;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const Card& card = cards[i];
    SCOPED_TRACE("card " + std::to_string(i));
    EXPECT_EQ(card.nameCard, "card" + std::to_string(i));
    EXPECT_EQ(card.backCard, back);
    EXPECT_FALSE(card.hasPaired);
    EXPECT_FALSE(card.isFliped);
    // The prefix is checked before the number is read, because substr and stoi throw on a name
    // that is too short or has no digits. An empty partner name therefore ends as a test failure,
    // not as an exception.
    ASSERT_EQ(card.pairNameCard.rfind("card", 0), 0u) << card.pairNameCard;
    // A negative number would become a huge unsigned value here, so the one bound check below
    // catches both ends before the index is used.
    const auto partner = static_cast<std::size_t>(std::stoi(card.pairNameCard.substr(4)));
    ASSERT_LT(partner, cards.size());
    EXPECT_NE(partner, i);
    EXPECT_EQ(cards[partner].pairNameCard, card.nameCard);
    EXPECT_EQ(cards[partner].frontCard, card.frontCard);
    ASSERT_EQ(card.frontCard.rfind("cards/", 0), 0u) << card.frontCard;
    // Cards hold a path and FaceNames gives bare names, so the six characters of "cards/" are
    // dropped: "cards/animal3" is looked up as "animal3".
    EXPECT_TRUE(shipped.contains(card.frontCard.substr(6))) << card.frontCard;
    ++useOfFace[card.frontCard];
  }
  // Partners sharing a face is not enough, since two pairs could have drawn the same one; that
  // face would count 4 here. For 20 pairs the 40 cards must give 20 faces with 2 uses each.
  for (const auto& [face, uses] : useOfFace) EXPECT_EQ(uses, 2) << face;
  EXPECT_EQ(useOfFace.size(), static_cast<std::size_t>(pairs));
}

TEST_F(DealTest, EveryDealOverManySeedsPairsEachFaceOnExactlyTwoMutualPartners) {
  // The counts run from a single pair to 64, where every face name is used up and the last draw
  // has just one face left to find.
  for (const int pairs : {1, 2, 5, 10, 20, 50, 64}) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE("pairs " + std::to_string(pairs) + ", seed " + std::to_string(seed));
      ExpectSoundDeal(Deal(pairs, seed), pairs, "back_cards/back_card");
      // A failed ASSERT inside ExpectSoundDeal leaves only that helper, so the loops have to be
      // stopped here.
      if (HasFatalFailure()) return;
    }
  }
}

// The service replays a player's taps on the plain deal of the day's seed: the board the game
// deals from that seed must be the very same, position by position, or a fair finish would be
// refused. A winning tap sequence read off the game's cards must finish the plain board.
TEST_F(DealTest, TheGamesBoardIsThePlainDealOfTheSameSeedAndItsPairsFinishIt) {
  const auto faces = deal::Board::FaceNames();
  for (const int pairs : {2, 12, 20, 50}) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
      SCOPED_TRACE("pairs " + std::to_string(pairs) + ", seed " + std::to_string(seed));
      const std::vector<Card>& cards = Deal(pairs, seed);
      deal::Random random(seed);
      const deal::Board board = deal::Board::Deal(pairs, random);
      ASSERT_EQ(static_cast<std::size_t>(board.size()), cards.size());
      std::vector<int> taps;
      for (int i = 0; i < board.size(); ++i) {
        const Card& card = cards[static_cast<std::size_t>(i)];
        ASSERT_EQ(IndexOf(card.pairNameCard), board.Partner(i));
        ASSERT_EQ(card.frontCard, "cards/" + faces[static_cast<std::size_t>(board.Face(i))]);
        if (IndexOf(card.pairNameCard) > i) taps.insert(taps.end(), {i, IndexOf(card.pairNameCard)});
      }
      const deal::Replay replay = board.Play(taps);
      EXPECT_EQ(replay.verdict, deal::Verdict::Finished);
      EXPECT_EQ(replay.attempts, pairs);
    }
  }
}

TEST_F(DealTest, TheSameSeedDealsTheSameBoardAndAnotherSeedAnother) {
  // Joins partner and face of each card in board order. The text is a copy of its own, so it stays
  // valid when the next Deal changes the manager's cards.
  auto fingerprint = [](const std::vector<Card>& cards) {
    std::string text;
    for (const Card& card : cards) text += card.pairNameCard + "=" + card.frontCard + ";";
    return text;
  };
  const std::string first = fingerprint(Deal(20, 7));
  EXPECT_EQ(fingerprint(Deal(20, 7)), first);
  EXPECT_NE(fingerprint(Deal(20, 8)), first);
}

TEST_F(DealTest, OverManySeedsEveryFaceAndEveryPartnerTurnsUp) {
  // A draw stuck on one index (the first face, the neighbouring card) deals boards that pass
  // every check of one deal; only many deals show it.
  std::set<std::string> faces;
  std::set<int> partnersOfFirst;
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    // 400 deals of 5 pairs draw 2000 faces, about 31 for each of the 64 names, and give the first
    // card each of its 9 possible partners about 44 times. With an even draw a missing one is not
    // plausible bad luck.
    const auto& cards = Deal(5, seed);
    for (const Card& card : cards) faces.insert(card.frontCard);
    partnersOfFirst.insert(IndexOf(cards[0].pairNameCard));
  }
  EXPECT_EQ(faces.size(), 64u);
  // Five pairs make ten cards, so card 0 can meet positions 1 to 9 but not itself.
  EXPECT_EQ(partnersOfFirst, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(DealTest, TheFaceNamesAreFourSetsOfSixteenInOrder) {
  const auto names = ActionPhaseManager::FaceNames();
  ASSERT_EQ(names.size(), 64u);
  // Index is 16 times the set plus the number less one: "school16" is 2 * 16 + 15 = 47. The rows
  // cover the edges of the sets, and "animal10" at 9 shows that the order is by number, not
  // alphabetical.
  const std::map<std::size_t, std::string> expected{
      {0, "animal1"},  {2, "animal3"},  {9, "animal10"}, {15, "animal16"}, {16, "vege1"},
      {31, "vege16"},  {32, "school1"}, {47, "school16"}, {48, "party1"}, {63, "party16"}};
  for (const auto& [index, name] : expected) EXPECT_EQ(names[index], name) << index;
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 64u);
}

TEST_F(DealTest, TheTutorialBoardIsAlwaysTheSame) {
  // The seeds differ on purpose: the tutorial board must not depend on the generator's state.
  for (const std::uint64_t seed : {1u, 99u, 123456u}) {
    engine->random().Seed(seed);
    Manager().TutorialStuff();
    const auto& cards = Manager().GetCardsObject();
    ASSERT_EQ(cards.size(), 4u);
    // The board mirrors itself, position i pairing with 3 - i: card0 with card3 and card1 with
    // card2.
    const std::string faces[] = {"cards/animal3", "cards/animal11", "cards/animal11", "cards/animal3"};
    const std::string partners[] = {"card3", "card2", "card1", "card0"};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(cards[i].nameCard, "card" + std::to_string(i));
      EXPECT_EQ(cards[i].frontCard, faces[i]);
      EXPECT_EQ(cards[i].pairNameCard, partners[i]);
      EXPECT_EQ(cards[i].backCard, "back_cards/back_card");
      EXPECT_FALSE(cards[i].hasPaired);
    }
  }
}

TEST_F(DealTest, ANewDealReplacesTheLastOne) {
  Manager().TutorialStuff();
  // If new cards were added to the four of the tutorial, this deal would hold 10 cards instead of
  // 6. The deal of no pairs below must likewise leave nothing behind.
  Deal(3, 5);
  ExpectSoundDeal(Manager().GetCardsObject(), 3, "back_cards/back_card");
  Deal(0, 5);
  EXPECT_TRUE(Manager().GetCardsObject().empty());
}

TEST_F(DealTest, CountsBeyondTheFacesOrTheCardsAreCutDownInsteadOfFailing) {
  // 64 faces: a 70-pair deal would run out of them.
  ExpectSoundDeal(Deal(70, 3), 64, "back_cards/back_card");
  // Pairing more than was made would never find a free pair.
  engine->random().Seed(3);
  // The two steps are called directly because Deal hands the same count to both, and here they
  // must differ.
  Manager().CreateCards(3);
  Manager().PairingCards(5);
  ExpectSoundDeal(Manager().GetCardsObject(), 3, "back_cards/back_card");
  EXPECT_TRUE(Deal(-2, 3).empty());
}

TEST_F(DealTest, CardsCarryThePlayersCardBack) {
  struct Case {
    BackCardImage back;
    std::string path;
  };
  const Case cases[] = {{BackCardImage::BC_RED, "back_cards/back_card_red"},
                        {BackCardImage::BC_EVENT_OCEAN, "events/ocean/back_card_event_ocean_ok"},
                        {BackCardImage::EMPTY_SLOT_3, ""},
                        {BackCardImage::NO_DEFINED, ""}};
  for (const Case& c : cases) {
    context->save().playerData.SetBackCard(c.back);
    ExpectSoundDeal(Deal(2, 1), 2, c.path);
    Manager().TutorialStuff();
    EXPECT_EQ(Manager().GetCardsObject().front().backCard, c.path);
  }
}

TEST_F(DealTest, BackgroundsAndTheirPreviewsByValue) {
  struct Case {
    int value;
    std::optional<std::string> image;
    std::optional<std::string> preview;
  };
  // A preview is the image's path with "_prev" added. A value without a picture gives no result
  // for either, rather than a default background.
  const Case cases[] = {{1, "backgrounds/bg_ap_table", "backgrounds/bg_ap_table_prev"},
                        {4, "backgrounds/bg_ap_wood", "backgrounds/bg_ap_wood_prev"},
                        {25, "events/ocean/bg_ap_event_ocean", "events/ocean/bg_ap_event_ocean_prev"},
                        {0, std::nullopt, std::nullopt},
                        {12, std::nullopt, std::nullopt},
                        {30, std::nullopt, std::nullopt},
                        {99, std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    const auto background = static_cast<BackgroundAPImage>(c.value);
    EXPECT_EQ(ActionPhaseManager::GetBackground(background, false), c.image) << c.value;
    EXPECT_EQ(ActionPhaseManager::GetBackground(background, true), c.preview) << c.value;
  }
  EXPECT_EQ(ActionPhaseManager::GetBackCard(BackCardImage::BC_GOLD_BLACK), "back_cards/back_card_goldblack");
  // A value without a card back gives nullopt here too, so callers have to handle the missing
  // path.
  EXPECT_EQ(ActionPhaseManager::GetBackCard(static_cast<BackCardImage>(40)), std::nullopt);
}

}  // namespace
}  // namespace pairly
