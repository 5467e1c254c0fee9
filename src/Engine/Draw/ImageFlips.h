#pragma once
// The turn of a card: when the picture on a pressable image changes from one picture to
// another (a card's back to its face and back), the renderer shows the old picture narrowing
// to its edge and the new one widening from it — or, with less motion asked for, the old one
// fading into the new. Drawing only: the game has already changed the picture and goes on at
// once. The turn is quick so that a face is readable almost from the moment it is touched.
//
// Also the one place that knows whether anything on the board is still moving (a turn, a
// cue's pulse or shake), for a loop that draws only while something changes.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "Engine/Core/Element.h"
#include "Engine/Core/Ref.h"

namespace engine::draw {

class ImageFlips {
 public:
  // The whole turn, old picture away and new one in.
  static constexpr double Seconds = 0.1;

  struct Pose {
    const std::string* path;                  // the picture to draw now
    float widthScale = 1;                     // 1 flat, 0 seen edge-on
    float lift = 0;                           // 0..1, highest when edge-on
    const std::string* fadingFrom = nullptr;  // a fade: the old picture, drawn under the new
    float fadeShare = 1;                      // a fade: the new picture's opacity, 0..1
    bool turning = false;                     // the turn or fade goes on (its first moment still looks flat)
  };

  // How to draw `element`, whose image now shows `path`, at time `now` (seconds); with
  // `fade` a change fades instead of turning.
  Pose Look(const Element& element, const std::string& path, double now, bool fade = false);
  // Something else is moving until `until` (seconds).
  void KeepMoving(double until);
  // Whether a turn or a cue is still moving at `now`: the next frame will differ.
  bool Animating(double now) const { return now < m_movingUntil; }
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
  double m_movingUntil = -1;
};

}  // namespace engine::draw
