#pragma once
// A progress bar that glides: the fill drawn moves towards the bar's value over a few tenths of
// a second instead of jumping from step to step. Drawing only; the value is the game's.
#include <cstdint>
#include <unordered_map>

#include "Engine/Core/Element.h"
#include "Engine/Core/Ref.h"

namespace engine::draw {

class ProgressEasing {
 public:
  // The share (0..1) to draw for `element`, whose bar stands at `share`, at time `now`.
  float Shown(const Element& element, float share, double now);
  void EndFrame();

 private:
  struct Bar {
    Ref<const Element> element;
    float shown = 0;
    double at = 0;
  };
  std::unordered_map<const Element*, Bar> m_bars;
  std::uint64_t m_frames = 0;
};

}  // namespace engine::draw
