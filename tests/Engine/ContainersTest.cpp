// Grids and stacks: the shapes and places they choose for a count and a room, and how they
// arrange a live tree — hidden children take no room, presses find the arranged places, and a
// scroll list's content is as long as what its container arranged.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/EngineTestFixture.h"
#include "Engine/Input/Pointer.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Grid.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Stack.h"
#include "Engine/Ui/Text.h"

namespace enginetest {
namespace {

using engine::Arrangement;
using engine::Grid;
using engine::Rect;
using engine::Room;
using engine::ScrollAxis;
using engine::Stack;
using engine::StackAlign;
using engine::StackAxis;
using engine::Vec2;

constexpr float Near = 0.01f;

Rect RectOf(const engine::Placement& place) {
  return {place.centre.x - place.size.x / 2, place.centre.y - place.size.y / 2, place.size.x, place.size.y};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin < b.xMax() - Near && b.xMin < a.xMax() - Near && a.yMin < b.yMax() - Near && b.yMin < a.yMax() - Near;
}

// ---- Grid arithmetic ------------------------------------------------------------------------

struct FitCase {
  const char* name;
  int count;
  Vec2 shape;
  Vec2 room;
  float spacing;
  int rows;
  int columns;
  float cellWidth;
};

class GridFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(GridFitTest, ChoosesTheShapeWhoseChildrenAreLargest) {
  const FitCase& c = GetParam();
  const auto plan = Grid::Fit(c.count, c.shape, c.room, c.spacing);
  EXPECT_EQ(plan.rows, c.rows);
  EXPECT_EQ(plan.columns, c.columns);
  EXPECT_NEAR(plan.cell.x, c.cellWidth, 0.05f);
  // The children keep their shape.
  EXPECT_NEAR(plan.cell.x * c.shape.y, plan.cell.y * c.shape.x, 0.05f);
}

// Portrait cards of 104×130 on a table of 1188×568, a gap of a tenth of a card's width; square
// tiles; a tall room.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GridFitTest,
    ::testing::Values(FitCase{"OneCardFillsTheHeight", 1, {104, 130}, {1188, 568}, 0.1f, 1, 1, 454.4f},
                      FitCase{"TwoCardsSideBySide", 2, {104, 130}, {1188, 568}, 0.1f, 1, 2, 454.4f},
                      FitCase{"FourCardsInARow", 4, {104, 130}, {1188, 568}, 0.1f, 1, 4, 1188 / 4.3f},
                      FitCase{"TenCardsTwoRowsOfFive", 10, {104, 130}, {1188, 568}, 0.1f, 2, 5, 568 / 2.08f / 1.25f},
                      FitCase{"TwentyCardsThreeRowsOfSeven", 20, {104, 130}, {1188, 568}, 0.1f, 3, 7, 568 / 3.16f / 1.25f},
                      FitCase{"FortyCardsFourRowsOfTen", 40, {104, 130}, {1188, 568}, 0.1f, 4, 10, 568 / 4.24f / 1.25f},
                      FitCase{"AHundredSquarishCards", 100, {72, 76}, {1188, 568}, 0.08f, 7, 15, 72.18f},
                      FitCase{"NineTilesInASquare", 9, {150, 150}, {300, 300}, 0, 3, 3, 100},
                      FitCase{"ThreeTilesInASquareLeaveOnePlace", 3, {10, 10}, {200, 200}, 0, 2, 2, 100},
                      FitCase{"FiveTilesInATallRoomStandInAColumn", 5, {100, 100}, {200, 1000}, 0, 5, 1, 200}),
    CaseName());

// Every count a board can hold, in a wide and in a tall room.
TEST(GridFitTest, SlotsGoRowByRowInsideTheRoomCentredAndApart) {
  for (const Vec2 room : {Vec2{1188, 568}, Vec2{400, 900}}) {
    for (int count = 1; count <= 100; ++count) {
      SCOPED_TRACE(std::to_string(count) + " in " + std::to_string(room.x) + "x" + std::to_string(room.y));
      const auto plan = Grid::Fit(count, {104, 130}, room, 0.1f);
      const auto& places = plan.arrangement.placements;
      ASSERT_EQ(places.size(), static_cast<std::size_t>(count));
      float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
      for (std::size_t i = 0; i < places.size(); ++i) {
        const Rect rect = RectOf(places[i]);
        left = std::min(left, rect.xMin), right = std::max(right, rect.xMax());
        bottom = std::min(bottom, rect.yMin), top = std::max(top, rect.yMax());
        if (i == 0) continue;
        const Rect before = RectOf(places[i - 1]);
        EXPECT_FALSE(Overlap(before, rect)) << i;
        // The same row further right, or a lower row.
        const bool sameRow = std::abs(before.yMin - rect.yMin) < Near;
        EXPECT_TRUE(sameRow ? rect.xMin > before.xMin : rect.yMax() <= before.yMin + Near) << i;
      }
      EXPECT_GE(left, -room.x / 2 - Near);
      EXPECT_LE(right, room.x / 2 + Near);
      EXPECT_GE(bottom, -room.y / 2 - Near);
      EXPECT_LE(top, room.y / 2 + Near);
      EXPECT_NEAR(left + right, 0, Near);
      EXPECT_NEAR(bottom + top, 0, Near);
      // As large as fits: the block meets the room's edges on one side at least.
      EXPECT_TRUE(std::abs(right - left - room.x) < Near || std::abs(top - bottom - room.y) < Near);
    }
  }
}

TEST(GridFitTest, AShortLastRowIsCentredUnderTheOthers) {
  const auto plan = Grid::Fit(20, {104, 130}, {1188, 568}, 0.1f);
  ASSERT_EQ(plan.columns, 7);
  const auto& places = plan.arrangement.placements;
  EXPECT_NEAR(places[14].centre.x + places[19].centre.x, 0, Near);  // six in the last row
  EXPECT_NEAR(places[0].centre.x + places[6].centre.x, 0, Near);
}

TEST(GridFitTest, NothingToPlaceOrNoRoomPlacesNothing) {
  EXPECT_TRUE(Grid::Fit(0, {104, 130}, {1188, 568}, 0.1f).arrangement.placements.empty());
  EXPECT_TRUE(Grid::Fit(4, {104, 130}, {0, 568}, 0.1f).arrangement.placements.empty());
  EXPECT_TRUE(Grid::Fit(4, {0, 0}, {1188, 568}, 0.1f).arrangement.placements.empty());
}

TEST(GridLinesTest, AScrollingGridPutsAsManyInALineAsFitAcross) {
  // 100 wide with a gap of 10: three fit across 350.
  const auto down = Grid::Lines(7, {100, 50}, 350, ScrollAxis::Vertical, 0.2f);
  EXPECT_EQ(down.columns, 3);
  EXPECT_EQ(down.rows, 3);
  EXPECT_NEAR(down.arrangement.block.x, 320, Near);
  EXPECT_NEAR(down.arrangement.block.y, 170, Near);
  EXPECT_NEAR(down.arrangement.placements[1].centre.x - down.arrangement.placements[0].centre.x, 110, Near);
  EXPECT_NEAR(down.arrangement.placements[3].centre.y - down.arrangement.placements[0].centre.y, -60, Near);

  // Along a horizontal list the lines are columns, filled from the top.
  const auto across = Grid::Lines(5, {40, 40}, 100, ScrollAxis::Horizontal, 0.25f);
  EXPECT_EQ(across.rows, 2);
  EXPECT_EQ(across.columns, 3);
  const auto& places = across.arrangement.placements;
  EXPECT_NEAR(places[0].centre.x, places[1].centre.x, Near);
  EXPECT_GT(places[0].centre.y, places[1].centre.y);
  EXPECT_NEAR(places[2].centre.x - places[0].centre.x, 50, Near);
  EXPECT_NEAR(across.arrangement.block.x, 140, Near);

  // Too narrow for one: still one in a line.
  EXPECT_EQ(Grid::Lines(3, {100, 50}, 40, ScrollAxis::Vertical, 0.1f).columns, 1);
}

// ---- Stack arithmetic -----------------------------------------------------------------------

struct StackCase {
  const char* name;
  StackAxis axis;
  StackAlign justify;
  StackAlign align;
  std::vector<Vec2> centres;
};

class StackRunTest : public ::testing::TestWithParam<StackCase> {};

// Children of 100×40, 60×20 and 80×60 with a gap of 10 (a run of 260) in a room of 400×300.
TEST_P(StackRunTest, PlacesTheRunAndEachChild) {
  const StackCase& c = GetParam();
  const std::vector<Vec2> sizes{{100, 40}, {60, 20}, {80, 60}};
  const Arrangement run = Stack::Run(sizes, Room{{400, 300}, std::nullopt}, c.axis, 10, c.justify, c.align);
  ASSERT_EQ(run.placements.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(run.placements[i].centre.x, c.centres[i].x, Near) << i;
    EXPECT_NEAR(run.placements[i].centre.y, c.centres[i].y, Near) << i;
    EXPECT_EQ(run.placements[i].size, sizes[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StackRunTest,
    ::testing::Values(
        StackCase{"RowCentred", StackAxis::Horizontal, StackAlign::Center, StackAlign::Center, {{-80, 0}, {10, 0}, {90, 0}}},
        StackCase{"RowFromTheLeftAlongTheTop", StackAxis::Horizontal, StackAlign::Start, StackAlign::Start,
                  {{-150, 130}, {-60, 140}, {20, 120}}},
        StackCase{"RowToTheRightAlongTheBottom", StackAxis::Horizontal, StackAlign::End, StackAlign::End,
                  {{-10, -130}, {80, -140}, {160, -120}}},
        // Down the column: 40, 20 and 60 high, 140 in all.
        StackCase{"ColumnCentred", StackAxis::Vertical, StackAlign::Center, StackAlign::Center, {{0, 50}, {0, 10}, {0, -40}}},
        StackCase{"ColumnFromTheTopAtTheLeft", StackAxis::Vertical, StackAlign::Start, StackAlign::Start,
                  {{-150, 130}, {-170, 90}, {-160, 40}}},
        StackCase{"ColumnAtTheBottomRight", StackAxis::Vertical, StackAlign::End, StackAlign::End,
                  {{150, -30}, {170, -70}, {160, -120}}}),
    CaseName());

TEST(StackRunTest, AnEndlessRoomIsAsLongAsTheRun) {
  const Arrangement run =
      Stack::Run({{300, 60}, {300, 60}}, Room{{300, 0}, ScrollAxis::Vertical}, StackAxis::Vertical, 20, StackAlign::End, StackAlign::Center);
  EXPECT_NEAR(run.block.y, 140, Near);
  EXPECT_NEAR(run.placements[0].centre.y, 40, Near);
  EXPECT_NEAR(run.placements[1].centre.y, -40, Near);
}

// ---- Containers in a live tree --------------------------------------------------------------

class ContainerTest : public EngineTest {
 protected:
  engine::Element& Get(const std::string& path) { return *engine->world().Find(path); }
  Rect RectOf(const std::string& path) { return Get(path).WorldRect(); }
  Vec2 CentreOf(const std::string& path) {
    const Rect rect = RectOf(path);
    return {rect.xMin + rect.width / 2, rect.yMin + rect.height / 2};
  }
};

TEST_F(ContainerTest, AGridFromALayoutArrangesItsShownChildrenAndHiddenOnesTakeNoRoom) {
  WriteLayout("Board", R"({"name": "Board", "size": [1280, 720], "children": [
    {"name": "table", "pos": [100, -50], "size": [440, 220], "pivot": [0, 1], "grid": {"padding": 10, "spacing": 0.25},
     "children": [
       {"name": "slot0", "size": [40, 40], "button": {}},
       {"name": "slot1", "size": [40, 40], "button": {}},
       {"name": "slot2", "size": [40, 40], "button": {}},
       {"name": "slot3", "size": [40, 40], "button": {}, "active": false}]}]})");
  RegisterLayoutScreen("Board");
  ShowScreen("Board");
  // Three squares in 420×200: one row; the gap is a quarter of a side, so each is 420/3.5.
  const float side = 120;
  EXPECT_NEAR(RectOf("slot0").width, side, Near);
  EXPECT_NEAR(RectOf("slot0").height, side, Near);
  // The table's top-left corner is its pivot, at (100, -50): its centre is at (320, -160).
  EXPECT_NEAR(CentreOf("slot1").x, 320, Near);
  EXPECT_NEAR(CentreOf("slot1").y, -160, Near);
  EXPECT_NEAR(CentreOf("slot0").x, 320 - side * 1.25f, Near);
  EXPECT_NEAR(CentreOf("slot2").x, 320 + side * 1.25f, Near);

  // Showing the fourth makes two rows of two, rearranged before the next press is hit-tested.
  std::vector<std::string> pressed;
  for (const char* name : {"slot0", "slot1", "slot2", "slot3"}) {
    Get(name).GetComponent<engine::Button>()->onClick.AddListener([&pressed, name] { pressed.emplace_back(name); });
  }
  Get("slot3").SetActive(true);
  const float small = 200 / 2.25f;
  const Vec2 bottomRight{320 + small * 0.625f, -160 - small * 0.625f};
  engine->QueuePointer({engine::PointerPhase::Down, bottomRight});
  engine->QueuePointer({engine::PointerPhase::Up, bottomRight});
  Frames(1);
  EXPECT_THAT(pressed, ::testing::ElementsAre("slot3"));
  EXPECT_NEAR(RectOf("slot3").width, small, Near);
}

TEST_F(ContainerTest, AChildTheGridResizesKeepsItsLookInside) {
  RegisterScreen("Board", [](engine::Element& root) {
    engine::Element& table = root.AddChild("table");
    table.size = {400, 200};
    table.AddComponent<Grid>().spacing = 0;
    engine::Element& tile = table.AddChild("tile");
    tile.size = {100, 100};
    engine::Element& label = tile.AddChild("label");
    label.localPosition = {10, -20};
    label.size = {80, 30};
  });
  ShowScreen("Board");
  EXPECT_EQ(Get("tile").size, (Vec2{200, 200}));
  EXPECT_EQ(Get("tile/label").localPosition, (Vec2{20, -40}));
  EXPECT_EQ(Get("tile/label").size, (Vec2{160, 60}));
  Frames(3);  // arranged again: nothing moves further
  EXPECT_EQ(Get("tile/label").size, (Vec2{160, 60}));
}

TEST_F(ContainerTest, AStackFromALayoutPutsItsChildrenInARow) {
  WriteLayout("Menu", R"({"name": "Menu", "size": [1280, 720], "children": [
    {"name": "row", "size": [600, 100], "stack": {"axis": "horizontal", "spacing": 20, "justify": "start", "align": "end"},
     "children": [
       {"name": "btnA", "size": [100, 40]}, {"name": "btnB", "size": [200, 60], "active": false}, {"name": "btnC", "size": [100, 80]}]}]})");
  RegisterLayoutScreen("Menu");
  ShowScreen("Menu");
  EXPECT_NEAR(RectOf("btnA").xMin, -300, Near);
  EXPECT_NEAR(RectOf("btnA").yMin, -50, Near);
  EXPECT_NEAR(RectOf("btnC").xMin, -180, Near);  // the hidden btnB takes no room
  EXPECT_NEAR(RectOf("btnC").yMin, -50, Near);
}

class ScrollListContainerTest : public ContainerTest {
 protected:
  // A list 300×200 whose content stacks five entries of 300×60 with gaps of 10: 340 long.
  void ShowList(const std::string& container) {
    WriteLayout("Shop", R"({"name": "Shop", "size": [1280, 720], "children": [
      {"name": "list", "size": [300, 200], "scroll": {"axis": "vertical"}, "children": [
        {"name": "content", "size": [10, 10], )" + container + R"(, "children": [
          {"name": "entry0", "size": [300, 60]}, {"name": "entry1", "size": [300, 60]}, {"name": "entry2", "size": [300, 60]},
          {"name": "entry3", "size": [300, 60]}, {"name": "entry4", "size": [300, 60]}]}]}]})");
    RegisterLayoutScreen("Shop");
    ShowScreen("Shop");
    list = Get("list").GetComponent<engine::ScrollList>();
  }
  engine::ScrollList* list = nullptr;
};

TEST_F(ScrollListContainerTest, TheContentIsAsLongAsItsStackAndTheOffsetStaysInside) {
  ShowList(R"("stack": {"axis": "vertical", "spacing": 10})");
  EXPECT_NEAR(Get("content").size.y, 340, Near);
  EXPECT_NEAR(Get("content").size.x, 300, Near);
  EXPECT_NEAR(list->MaxOffset(), 140, Near);
  // The first entry starts at the list's top edge.
  EXPECT_NEAR(RectOf("entry0").yMax(), 100, Near);
  list->ScrollTo(1000);
  EXPECT_NEAR(list->offset(), 140, Near);
  EXPECT_NEAR(RectOf("entry4").yMin, -100, Near);

  // Fewer entries: shorter content, and the offset comes back inside it.
  for (const char* name : {"entry1", "entry2", "entry3"}) Get(name).SetActive(false);
  Frames(1);
  EXPECT_NEAR(Get("content").size.y, 130, Near);
  EXPECT_NEAR(list->offset(), 0, Near);
  EXPECT_NEAR(RectOf("entry0").yMax(), 100, Near);
  EXPECT_NEAR(RectOf("entry4").yMax(), 30, Near);
}

TEST_F(ScrollListContainerTest, AGridInAListKeepsItsEntriesSizeInLinesAcross) {
  // Entries 300 wide in a list 300 wide: one in a line, gaps of a tenth of 60.
  ShowList(R"("grid": {"spacing": 0.1})");
  EXPECT_EQ(RectOf("entry2").width, 300);
  EXPECT_NEAR(Get("content").size.y, 5 * 60 + 4 * 6, Near);
  EXPECT_NEAR(RectOf("entry1").yMax(), RectOf("entry0").yMin - 6, Near);
}

}  // namespace
}  // namespace enginetest
