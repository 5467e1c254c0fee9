#include "Engine/Draw/ImageFlips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::draw {

ImageFlips::Pose ImageFlips::Look(const Element& element, const std::string& path, double now, bool fade) {
  Flip& flip = m_flips[&element];
  if (flip.element.get() != &element) {
    // A new element (or a new one where a destroyed one was): it starts as it is.
    flip = Flip{Ref<const Element>(&element), path, {}, -1};
    return {&flip.shown};
  }
  if (path != flip.shown) {
    if (!flip.shown.empty() && !path.empty()) {
      flip.previous = flip.shown;
      flip.startedAt = now;
      KeepMoving(now + Seconds);
    }
    flip.shown = path;
  }
  const double progress = flip.startedAt < 0 ? 1.0 : (now - flip.startedAt) / Seconds;
  if (progress >= 1.0 || progress < 0.0) return {&flip.shown};
  if (fade) return Pose{&flip.shown, 1, 0, &flip.previous, static_cast<float>(progress), true};
  const double angle = progress * std::numbers::pi;
  return Pose{progress < 0.5 ? &flip.previous : &flip.shown, static_cast<float>(std::abs(std::cos(angle))),
              static_cast<float>(std::sin(angle)), nullptr, 1, true};
}

void ImageFlips::KeepMoving(double until) { m_movingUntil = std::max(m_movingUntil, until); }

void ImageFlips::EndFrame() {
  if (++m_frames % 240 != 0) return;
  std::erase_if(m_flips, [](const auto& entry) { return !entry.second.element; });
}

}  // namespace engine::draw
