/*
 * Works out rows, columns and centres for equal cells around a centre of 0, with y pointing up.
 * Plan takes the shape from the first child, then hands a bounded room to Fit, which searches for
 * the largest scale, and an endless one to Lines, which keeps the size and counts how many fit
 * across. Both end in Slots, which turns a column count into positions.
 */
#include "Engine/Ui/Grid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Two shapes whose children differ by less than this part of their size are as good as equal;
// then the one with fewer empty places wins.
constexpr float SameScale = 1e-4f;

// Slot i at row i / columns, centred in its row; rows from the top.
Arrangement Slots(int count, int columns, Vec2 cell, float gap) {
  Arrangement result;
  if (count <= 0 || columns <= 0) return result;
  const int rows = (count + columns - 1) / columns;
  const auto span = [gap](int n, float side) { return static_cast<float>(n) * side + static_cast<float>(n - 1) * gap; };
  result.block = {span(std::min(count, columns), cell.x), span(rows, cell.y)};
  for (int i = 0; i < count; ++i) {
    const int row = i / columns;
    // The last row is measured by what it really holds: 5 cells in 3 columns leave 2, so with
    // width 100 and gap 10 their centres are at -55 and 55.
    const int inRow = std::min(columns, count - row * columns);
    const float left = -span(inRow, cell.x) / 2;
    const float top = result.block.y / 2;
    const int column = i % columns;
    result.placements.push_back({{left + cell.x / 2 + static_cast<float>(column) * (cell.x + gap),
                                  top - cell.y / 2 - static_cast<float>(row) * (cell.y + gap)},
                                 cell});
  }
  return result;
}

}  // namespace

GridPlan Grid::Fit(int count, Vec2 shape, Vec2 room, float spacing) {
  GridPlan best;
  if (count <= 0 || shape.x <= 0 || shape.y <= 0 || room.x <= 0 || room.y <= 0) return best;
  const float smaller = std::min(shape.x, shape.y);
  float bestScale = 0;
  int bestEmpty = 0;
  for (int rows = 1; rows <= count; ++rows) {
    const int columns = (count + rows - 1) / rows;
    // For example, 10 children in 6 rows round up to 2 columns, and 5 rows already hold them all.
    if ((rows - 1) * columns >= count) continue;  // a row would stay empty
    const auto fits = [&](int n, float side, float space) {
      return space / (static_cast<float>(n) * side + static_cast<float>(n - 1) * spacing * smaller);
    };
    // The gap grows with the cell, so one division gives the scale: two sides of 100 with spacing
    // 0.1 take 210, and a room of 420 gives 2. The tighter direction decides.
    const float scale = std::min(fits(columns, shape.x, room.x), fits(rows, shape.y, room.y));
    const int empty = rows * columns - count;
    const bool larger = scale > bestScale * (1 + SameScale);
    const bool asLarge = scale >= bestScale * (1 - SameScale);
    if (larger || (asLarge && empty < bestEmpty)) {
      bestScale = scale;
      bestEmpty = empty;
      best.rows = rows;
      best.columns = columns;
    }
  }
  best.cell = {shape.x * bestScale, shape.y * bestScale};
  best.arrangement = Slots(count, best.columns, best.cell, spacing * smaller * bestScale);
  return best;
}

GridPlan Grid::Lines(int count, Vec2 cell, float across, ScrollAxis axis, float spacing) {
  GridPlan plan;
  if (count <= 0 || cell.x <= 0 || cell.y <= 0) return plan;
  const float gap = spacing * std::min(cell.x, cell.y);
  const float side = axis == ScrollAxis::Vertical ? cell.x : cell.y;
  // n cells need only n - 1 gaps, hence the extra gap on top: 320 across with side 100 and gap 10
  // gives 330 / 110 = 3. A line holds at least one cell, even when the room is narrower.
  const int perLine = std::clamp(static_cast<int>(std::floor((across + gap) / (side + gap))), 1, count);
  const int lines = (count + perLine - 1) / perLine;
  plan.cell = cell;
  if (axis == ScrollAxis::Vertical) {
    plan.rows = lines;
    plan.columns = perLine;
    plan.arrangement = Slots(count, perLine, cell, gap);
    return plan;
  }
  // Along a horizontal list the lines are columns: lay out the transposed grid, then turn it.
  plan.rows = perLine;
  plan.columns = lines;
  Arrangement turned = Slots(count, perLine, {cell.y, cell.x}, gap);
  plan.arrangement.block = {turned.block.y, turned.block.x};
  for (const Placement& place : turned.placements) {
    // Swapping and negating sends a first slot at (-a, b) to (-b, a), still top left, and the
    // following ones run downwards.
    plan.arrangement.placements.push_back({{-place.centre.y, -place.centre.x}, cell});
  }
  return plan;
}

Arrangement Grid::Plan(const std::vector<Vec2>& sizes, const Room& room) {
  // Kept from the first arrangement on, so a later change of the child's size does not alter the
  // shape.
  if (!m_shape && !element()->children().empty()) m_shape = element()->children().front()->size;
  if (!m_shape) return {};
  const int count = static_cast<int>(sizes.size());
  if (!room.endless) return Fit(count, *m_shape, room.size, spacing).arrangement;
  const float across = *room.endless == ScrollAxis::Vertical ? room.size.x : room.size.y;
  return Lines(count, *m_shape, across, *room.endless, spacing).arrangement;
}

}  // namespace engine
