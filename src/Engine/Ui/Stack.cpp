#include "Engine/Ui/Stack.h"

#include <algorithm>

namespace engine {
namespace {

// Where a length `part` sits in `whole` (both centred on 0): its centre, measured so that the
// start is the low end.
float Offset(StackAlign where, float part, float whole) {
  switch (where) {
    case StackAlign::Start: return -whole / 2 + part / 2;
    case StackAlign::Center: return 0;
    case StackAlign::End: return whole / 2 - part / 2;
  }
  return 0;
}

}  // namespace

Arrangement Stack::Run(const std::vector<Vec2>& sizes, const Room& room, StackAxis axis, float spacing,
                       StackAlign justify, StackAlign align) {
  Arrangement result;
  if (sizes.empty()) return result;
  const bool horizontal = axis == StackAxis::Horizontal;
  // Measured along (main) and across (cross) the stack.
  const auto main = [horizontal](Vec2 v) { return horizontal ? v.x : v.y; };
  const auto cross = [horizontal](Vec2 v) { return horizontal ? v.y : v.x; };
  float length = spacing * static_cast<float>(sizes.size() - 1);
  float thickness = 0;
  for (const Vec2& size : sizes) {
    length += main(size);
    thickness = std::max(thickness, cross(size));
  }
  result.block = horizontal ? Vec2{length, thickness} : Vec2{thickness, length};
  const bool endlessAlong = room.endless && (*room.endless == ScrollAxis::Horizontal) == horizontal;
  const bool endlessAcross = room.endless && !endlessAlong;
  const float roomMain = endlessAlong ? length : main(room.size);
  const float roomCross = endlessAcross ? thickness : cross(room.size);
  // From the start of the run: left for a horizontal stack, top for a vertical one.
  float at = Offset(justify, length, roomMain) - length / 2;
  for (const Vec2& size : sizes) {
    const float along = at + main(size) / 2;
    // Across a horizontal stack the start is the top, which is up (+y) on the canvas.
    const float across = horizontal ? -Offset(align, cross(size), roomCross) : Offset(align, cross(size), roomCross);
    result.placements.push_back({horizontal ? Vec2{along, across} : Vec2{across, -along}, size});
    at += main(size) + spacing;
  }
  return result;
}

}  // namespace engine
