#pragma once
// Arranges the shown children one after another, left to right or top to bottom, with a fixed
// gap; the children keep their size. Along the stack the run sits at the start, the centre or
// the end of the room (`justify`); across it each child sits at the start, centre or end
// (`align`: top, middle or bottom of a horizontal stack, left, middle or right of a vertical one).
#include "Engine/Ui/Container.h"

namespace engine {

enum class StackAxis { Horizontal, Vertical };
enum class StackAlign { Start, Center, End };

class Stack : public Container {
 public:
  StackAxis axis = StackAxis::Vertical;
  // The gap between neighbours, in canvas units.
  float spacing = 0;
  StackAlign justify = StackAlign::Center;
  StackAlign align = StackAlign::Center;

  // Children of `sizes` in a room of `room`; an endless room is as long as the run.
  static Arrangement Run(const std::vector<Vec2>& sizes, const Room& room, StackAxis axis, float spacing,
                         StackAlign justify, StackAlign align);

 protected:
  Arrangement Plan(const std::vector<Vec2>& sizes, const Room& room) override {
    return Run(sizes, room, axis, spacing, justify, align);
  }
};

}  // namespace engine
