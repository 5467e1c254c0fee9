#pragma once
// Arranges the shown children in rows and columns, row by row from the top left: child i of the
// shown ones is in slot i. Rows and columns are chosen for the count and the room so that the
// children come out as large as they can while keeping their shape (the shape of the first
// child as the layout made it); the block is centred, and a last row that is not full is
// centred under the others. A board of 4 cards and one of 100 both fill their table this way.
//
// In a scroll list the children keep their own size and a line holds as many as fit across.
#include <optional>

#include "Engine/Ui/Container.h"

namespace engine {

// The rows and columns a grid chose, the size of every child, and where each goes.
struct GridPlan {
  int rows = 0;
  int columns = 0;
  Vec2 cell;
  Arrangement arrangement;
};

class Grid : public Container {
 public:
  // The gap between neighbours, as a part of the smaller side of a child.
  float spacing = 0.1f;

  // `count` children shaped like `shape` in a room of `room`.
  static GridPlan Fit(int count, Vec2 shape, Vec2 room, float spacing);
  // `count` children of size `cell` in lines across `across` of a room endless along `axis`.
  static GridPlan Lines(int count, Vec2 cell, float across, ScrollAxis axis, float spacing);

 protected:
  Arrangement Plan(const std::vector<Vec2>& sizes, const Room& room) override;

 private:
  // The first child's size when the grid first arranged: the shape every child keeps.
  std::optional<Vec2> m_shape;
};

}  // namespace engine
