#pragma once
// The turn of a card: when the picture on a pressable image changes from one picture to
// another (a card's back to its face and back), the renderer shows the old picture narrowing
// to its edge and the new one widening from it. Drawing only: the game has already changed the
// picture and goes on at once.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "Engine/Core/Element.h"
#include "Engine/Core/Ref.h"

namespace engine::sdl {

class ImageFlips {
 public:
  static constexpr double Seconds = 0.22;

  struct Pose {
    const std::string* path;  // the picture to draw now
    float widthScale = 1;     // 1 flat, 0 seen edge-on
    float lift = 0;           // 0..1, highest when edge-on
    bool turning = false;     // the turn goes on (its first moment still looks flat)
  };

  // How to draw `element`, whose image now shows `path`, at time `now` (seconds).
  Pose Look(const Element& element, const std::string& path, double now);
  // Forgets elements that are gone.
  void EndFrame();

 private:
  struct Flip {
    Ref<const Element> element;
    std::string shown;
    std::string previous;
    double startedAt = -1;
  };
  std::unordered_map<const Element*, Flip> m_flips;
  std::uint64_t m_frames = 0;
};

}  // namespace engine::sdl
