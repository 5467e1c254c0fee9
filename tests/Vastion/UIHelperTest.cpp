/*
 * Places one entry in a panel through UIHelper and checks its new parent, its position and its
 * unchanged height, once for each set of values at the end.
 */
#include "Vastion/Utils/UIHelper.h"

#include <gtest/gtest.h>

namespace vastion {
namespace {

struct PlaceCase {
  int index;
  float space;
  float panelHeight;
  float itemHeight;
  // Measured upward from the panel's centre to the entry's centre, so it falls below zero in the
  // lower half.
  float expectedY;
};

class UIHelperTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(UIHelperTest, StacksEntriesDownFromThePanelTop) {
  engine::Element panel("panel");
  panel.size = {400, GetParam().panelHeight};
  engine::Element holder("holder");
  engine::Element& item = holder.AddChild("item");
  item.size = {300, GetParam().itemHeight};
  // Starts off zero so that the check on x proves it was reset.
  item.localPosition = {55, 77};

  UIHelper::CalculatePanelAndPositioningContent(GetParam().index, GetParam().space, panel, item);

  ASSERT_EQ(item.parent(), &panel);
  EXPECT_TRUE(holder.children().empty());
  EXPECT_FLOAT_EQ(item.localPosition.x, 0);
  EXPECT_FLOAT_EQ(item.localPosition.y, GetParam().expectedY);
  EXPECT_FLOAT_EQ(item.size.y, GetParam().itemHeight);  // its own layout values are kept
}

// For the last case, (230 - 100) / 2 = 65, less one step of 130, gives -65.
INSTANTIATE_TEST_SUITE_P(Entries, UIHelperTest,
                         ::testing::Values(PlaceCase{0, 30, 500, 100, 200},   // (H - h) / 2: touches the top
                                           PlaceCase{2, 30, 500, 100, -60},   // 200 - (2*30 + 2*100)
                                           PlaceCase{1, 30, 230, 100, -65}));  // the last of two fills the panel

}  // namespace
}  // namespace vastion
