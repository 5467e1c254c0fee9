// The boards fill their table for every size a match can have: the cards inside the table,
// apart, centred, as large as fits, clear of the clock and the pause button, card i in slot i
// row by row; and the free-mode picker shows the shapes those boards deal.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Scripts/MatchFixture.h"

namespace pairly {
namespace {

using EnumsGame::GameType;
using testing::MatchFixture;

constexpr float Near = 0.01f;

// The felt of the table picture (backgrounds/bg_ap_table): inside its wooden rim.
constexpr engine::Rect Felt{-610, -330, 1220, 660};

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.xMin >= outer.xMin - Near && inner.xMax() <= outer.xMax() + Near && inner.yMin >= outer.yMin - Near &&
         inner.yMax() <= outer.yMax() + Near;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin < b.xMax() - Near && b.xMin < a.xMax() - Near && a.yMin < b.yMax() - Near && b.yMin < a.yMax() - Near;
}

// How many children stand in each row, from the top, of the shown children of `parent`.
std::vector<int> RowLengths(const engine::Element& parent) {
  std::vector<int> rows;
  float rowTop = 0;
  for (const auto& child : parent.children()) {
    if (!child->activeSelf()) continue;
    const engine::Rect rect = child->WorldRect();
    if (rows.empty() || std::abs(rect.yMax() - rowTop) > Near) {
      rows.push_back(0);
      rowTop = rect.yMax();
    }
    ++rows.back();
  }
  return rows;
}

struct BoardSize {
  GameType type;
  int pairs;  // of the deal; the tutorial deals its own 2
};

std::string NameOf(const BoardSize& size) {
  const char* kind = size.type == GameType::TUTORIAL_GAME         ? "tutorial"
                     : size.type == GameType::EVENT_GAME_SEASONAL ? "seasonal"
                                                                  : "normal";
  return std::string(kind) + " board, " + std::to_string(2 * size.pairs) + " cards";
}

// The tutorial, every campaign and free-mode size on the normal board (1 to 20 pairs; the
// missions deal 2 to 20, free mode 5, 10 and 20), and every size the seasonal board can hold.
std::vector<BoardSize> EverySize() {
  std::vector<BoardSize> sizes{{GameType::TUTORIAL_GAME, 2}};
  for (int pairs = 1; pairs <= 20; ++pairs) {
    sizes.push_back({pairs % 2 == 0 ? GameType::CAMPAIGN_GAME : GameType::FREE_MODE_GAME, pairs});
  }
  for (int pairs = 1; pairs <= 50; ++pairs) sizes.push_back({GameType::EVENT_GAME_SEASONAL, pairs});
  return sizes;
}

class BoardLayoutTest : public MatchFixture {
 protected:
  void Deal(const BoardSize& size) { StartMatch(size.type, MissionOf(size.pairs, 2.0f), size.pairs); }
  engine::Element& Table() {
    return Match().gameType == GameType::EVENT_GAME_SEASONAL ? *Board().panelCardsSeasonal : *Board().panelCards;
  }
};

TEST_F(BoardLayoutTest, EveryBoardSizeFillsTheTableWithCardIInSlotI) {
  for (const BoardSize& size : EverySize()) {
    SCOPED_TRACE(NameOf(size));
    Deal(size);
    const int dealt = 2 * size.pairs;
    const engine::Rect table = Table().WorldRect();
    ASSERT_TRUE(Inside(table, Felt));
    const std::vector<engine::Rect> hud{Board().txtTimer->element()->WorldRect(), Board().btnPause->element()->WorldRect()};
    engine::Rect block{1e9f, 1e9f, 0, 0};
    float right = -1e9f, top = -1e9f;
    const engine::Vec2 first = Slots()[0]->element()->size;
    for (int i = 0; i < dealt; ++i) {
      const engine::Element& slot = *Slots()[static_cast<std::size_t>(i)]->element();
      ASSERT_TRUE(slot.activeSelf()) << i;
      EXPECT_EQ(Slots()[static_cast<std::size_t>(i)]->nameCard, Match().GetCardsObject()[static_cast<std::size_t>(i)].nameCard);
      const engine::Rect rect = slot.WorldRect();
      EXPECT_TRUE(Inside(rect, table)) << i;
      for (const auto& part : hud) EXPECT_FALSE(Overlap(rect, part)) << i;
      EXPECT_EQ(slot.size, first) << i;
      block.xMin = std::min(block.xMin, rect.xMin), block.yMin = std::min(block.yMin, rect.yMin);
      right = std::max(right, rect.xMax()), top = std::max(top, rect.yMax());
      if (i == 0) continue;
      // Slot i is the next one in reading order: further right in the same row, or lower down.
      const engine::Rect before = Slots()[static_cast<std::size_t>(i - 1)]->element()->WorldRect();
      const bool sameRow = std::abs(before.yMax() - rect.yMax()) < Near;
      EXPECT_TRUE(sameRow ? rect.xMin >= before.xMax() : rect.yMax() <= before.yMin) << i;
      for (int j = 0; j < i; ++j) {
        EXPECT_FALSE(Overlap(rect, Slots()[static_cast<std::size_t>(j)]->element()->WorldRect())) << i << " and " << j;
      }
    }
    // Centred on the table, and as large as fits: the cards reach across it or from top to bottom.
    EXPECT_NEAR(block.xMin + right, table.xMin + table.xMax(), 2 * Near);
    EXPECT_NEAR(block.yMin + top, table.yMin + table.yMax(), 2 * Near);
    const float room = 2 * 10;  // the table's margin on either side
    EXPECT_TRUE(std::abs(right - block.xMin - (table.width - room)) < 0.1f ||
                std::abs(top - block.yMin - (table.height - room)) < 0.1f)
        << "the cards take " << right - block.xMin << "x" << top - block.yMin << " of " << table.width << "x" << table.height;
    for (std::size_t i = static_cast<std::size_t>(dealt); i < Slots().size(); ++i) EXPECT_FALSE(Slots()[i]->element()->activeSelf()) << i;
  }
}

// Every board, the 100-card one too, deals cards of the card's own shape (the CardSlot prefab,
// 104 x 130): a board with more cards makes them smaller or arranges them otherwise, never
// squashes them.
TEST_F(BoardLayoutTest, EveryBoardKeepsTheCardsShape) {
  constexpr float CardWidth = 104, CardHeight = 130;
  for (const BoardSize& size : EverySize()) {
    SCOPED_TRACE(NameOf(size));
    Deal(size);
    const engine::Vec2 shown = Slots()[0]->element()->size;
    EXPECT_NEAR(shown.x * CardHeight, shown.y * CardWidth, 0.5f * CardHeight);
  }
}

TEST_F(BoardLayoutTest, TheFreeModePicturesShowTheShapesTheBoardDeals) {
  const std::map<std::string, int> pairsOf{{"rbEasy", 5}, {"rbMedium", 10}, {"rbHard", 20}};
  std::map<std::string, std::vector<int>> dealt;
  for (const auto& [toggle, pairs] : pairsOf) {
    Deal({GameType::FREE_MODE_GAME, pairs});
    dealt[toggle] = RowLengths(*Board().panelCards);
  }
  EXPECT_EQ(dealt["rbEasy"], (std::vector<int>{5, 5}));
  engine->LoadScene("Freeplay");
  Frames(2);
  for (const auto& [toggle, rows] : dealt) {
    SCOPED_TRACE(toggle);
    const engine::Element* picture = engine->world().Find(toggle + "/picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(RowLengths(*picture), rows);
  }
}

}  // namespace
}  // namespace pairly
