#include "Engine/Draw/ProgressEasing.h"

#include <algorithm>
#include <cmath>

namespace engine::draw {

float ProgressEasing::Shown(const Element& element, float share, double now) {
  Bar& bar = m_bars[&element];
  if (bar.element.get() != &element || share < bar.shown) {
    // A new bar, or one set back: it shows its value at once.
    bar = Bar{Ref<const Element>(&element), share, now};
    return share;
  }
  const double elapsed = std::clamp(now - bar.at, 0.0, 1.0);
  bar.at = now;
  bar.shown += (share - bar.shown) * static_cast<float>(1 - std::exp(-elapsed * 8));
  if (share - bar.shown < 0.002f) bar.shown = share;
  return bar.shown;
}

void ProgressEasing::EndFrame() {
  if (++m_frames % 240 != 0) return;
  std::erase_if(m_bars, [](const auto& entry) { return !entry.second.element; });
}

}  // namespace engine::draw
